/*
 * Turns a level's weather conditions into what the player sees: rain or snow on the world's
 * ScreenWeather, wet or snowy road and ground materials, and frost over the picture. Loading the
 * game scene creates one object with both components, which from then on react to race, quality
 * and camera events. A level load first stores the level's flags, then applies the quality switch,
 * the materials and the intensities in that order. Unloading the race puts the shared screen and
 * material state back, since both outlast a single level.
 */
#include "devtools/weather/weather.h"

#include <memory>

#include "core/level/level_data.h"
#include "core/level/runtime/level_start_context.h"
#include "core/vehicles/vehicle_camera_type.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/material_asset.h"
#include "engine/render/screen_weather.h"
#include "engine/serialization/type_registry.h"
#include "foundation/injection/service_locator.h"
#include "race/contracts/race_events.h"
#include "race/contracts/race_level.h"
#include "services/quality/device_quality_resolver.h"
#include "services/quality/graphic_preset.h"
#include "vehicle/cameras/game_camera_service.h"

namespace devtools::weather {

namespace {

engine::Ref<WeatherManagerPrototype>& InstanceRef() {
  static engine::Ref<WeatherManagerPrototype> instance;
  return instance;
}

engine::render::ScreenWeather& Screen() {
  return engine::World::Current().GetExtension<engine::render::ScreenWeather>();
}

// The player looks from the cockpit: the vehicle camera is the one shown, at its cockpit angle.
bool CockpitFromCameraService() {
  std::shared_ptr<vehicle::cameras::IGameCameraService> cameras;
  // Without a camera service the view counts as outside the cockpit, so frost may show.
  if (!foundation::injection::ServiceLocator::TryResolve(cameras)) return false;
  const auto angle = cameras->CurrentVehicleCameraAngle();
  if (!angle || *angle != core::vehicles::VehicleCameraType::CockpitCamera) return false;
  // The angle belongs to the vehicle camera and says nothing about which camera is current, so the
  // type is checked too. If the service is another class, or has no current camera, the angle
  // alone decides.
  auto* service = dynamic_cast<vehicle::cameras::GameCameraService*>(cameras.get());
  auto* current = service ? service->CurrentCamera() : nullptr;
  return !current || current->GetCameraType() == core::vehicles::GameCameraType::VehicleCameraType;
}

}  // namespace

const core::level::LevelData* CurrentLevel() {
  std::shared_ptr<core::level::ILevelService> levels;
  if (!foundation::injection::ServiceLocator::TryResolve(levels)) return nullptr;
  if (const auto* data = levels->CurrentLevelData()) return data;
  // The start context is the second choice, used when the service gives no current level data;
  // with neither, callers get null.
  const auto context = levels->CurrentLevelStartContext();
  return context ? context->levelData : nullptr;
}

WeatherManagerPrototype* WeatherManagerPrototype::Instance() { return InstanceRef().Get(); }

void WeatherManagerPrototype::OnCreated() {
  engine::Component::OnCreated();
  // The first manager created keeps the slot; a later one leaves it alone, and OnDestroyed clears
  // it only for its holder.
  if (!InstanceRef()) InstanceRef() = this;
  _levelLoaded =
      race::contracts::RaceEvents::OnLevelLoaded.SubscribeScoped([this](const race::contracts::RaceLevelContext&) {
        // The level being played, as the level service holds it.
        SetWeather(CurrentLevel());
        // Has to follow SetWeather, because it reads the flags set there.
        ApplyLevelWeather();
      });
  // This replaces any function assigned earlier, so a different preset source has to be set after
  // OnCreated has run.
  currentPreset = [] { return services::quality::DeviceQualityResolver::GetCurrentGraphicPreset(); };
  // The level passed in is ignored: ApplyQualitySettings asks currentPreset again.
  _qualityChanged = services::quality::DeviceQualityResolver::QualityLevelChanged().SubscribeScoped(
      [this](services::quality::QualityLevel) { ApplyQualitySettings(); });
  // The game scene outlives its levels: a snowy level's flakes must not fall on the next one.
  _raceUnloaded = race::contracts::RaceEvents::OnRaceUnloaded.SubscribeScoped([this] { ClearScreenEffects(); });
}

void WeatherManagerPrototype::ClearScreenEffects() {
  // Fades go first, or a running one would write its intensity over the reset values below.
  StopFades();
  auto& screen = Screen();
  screen.Rain() = {};
  screen.Snow() = {};
  // ApplyLevelWeather raises the intensities without touching this flag. Had it stayed false from
  // a level whose effects were faded out, a request to hide them on the next level would return
  // early and do nothing.
  _screenEffectsShown = true;
  // The surfaces are shared by every level: dry until the next level says otherwise.
  for (const auto& material : materials) {
    if (!material) continue;
    material->SetFloat("_Snow", 0);
    material->SetFloat("_IsRaining", 0);
  }
}

void WeatherManagerPrototype::OnDestroyed() {
  // A fade left running would go on writing for a component that is gone.
  StopFades();
  _levelLoaded.Reset();
  _raceUnloaded.Reset();
  _qualityChanged.Reset();
  if (InstanceRef().Get() == this) InstanceRef() = nullptr;
  engine::Component::OnDestroyed();
}

void WeatherManagerPrototype::SetWeather(const core::level::LevelData* levelData) {
  if (!levelData) return;
  isRainy = levelData->weatherConditions.rainy;
  isSunny = levelData->weatherConditions.sunny;
  isSnowy = levelData->weatherConditions.snowy;
  // The public flags can be changed from outside later; these copies keep what the level said, and
  // ApplyQualitySettings reads only them.
  _levelRainy = isRainy;
  _levelSnowy = isSnowy;
  ApplyQualitySettings();
}

void WeatherManagerPrototype::ApplyQualitySettings() {
  const services::quality::GraphicPreset* preset = currentPreset ? currentPreset() : nullptr;
  const bool enableWeather = !preset || preset->enableWeather;
  auto& screen = Screen();
  // Only the enabled switch changes, so the intensity survives weather being turned off and on. On
  // a rainy level with a preset that forbids weather, rain is disabled and snow is not written at
  // all.
  if (_levelRainy) screen.Rain().enabled = enableWeather;
  if (_levelSnowy) screen.Snow().enabled = enableWeather;
}

void WeatherManagerPrototype::ApplyWeatherToMaterials() {
  // With no flag set nothing is written, and the materials keep their earlier values.
  for (const auto& material : materials) {
    if (!material) continue;
    // Several flags: the later rule wins (snowy over sunny over rainy).
    if (isRainy) {
      material->SetFloat("_Snow", 0);
      material->SetFloat("_IsRaining", 1);
    }
    if (isSunny) {
      material->SetFloat("_Snow", 0);
      material->SetFloat("_IsRaining", 0);
    }
    // With rainy and snowy both set, the rainy rule writes _Snow 0 and _IsRaining 1, then this one
    // leaves 1 and 0.
    if (isSnowy) {
      material->SetFloat("_Snow", 1);
      material->SetFloat("_IsRaining", 0);
    }
  }
}

void WeatherManagerPrototype::ApplyLevelWeather() {
  ApplyWeatherToMaterials();
  auto& screen = Screen();
  if (isRainy) screen.Rain().intensity = 1;
  if (isSnowy) screen.Snow().intensity = 1;
}

void WeatherManagerPrototype::StopFades() {
  _rainFade.Kill();
  _snowFade.Kill();
}

void WeatherManagerPrototype::SetScreenEffectsVisible(bool visible) {
  if (visible == _screenEffectsShown) return;
  // Old fades are stopped so that two tweens never write the same intensity.
  StopFades();
  const float from = visible ? 0.0f : kShownIntensity;
  const float to = visible ? kShownIntensity : 0.0f;
  // Shared by both fades: the flag changes when the last of them ends. With rain and snow
  // together, the first to finish finds the other active and leaves the flag to it.
  auto done = [this, visible] {
    if (IsFading()) return;  // the other weather's fade is still running
    _screenEffectsShown = visible;
  };
  if (isRainy) {
    _rainFade = engine::tween::Tweens::Float(from, to, kFadeSeconds, [](float v) { Screen().Rain().intensity = v; });
    _rainFade.SetLink(*GetGameObject()).OnComplete([this, done] {
      // The handle is emptied before done() runs, so that IsFading does not count the fade that
      // has just finished.
      _rainFade = {};
      done();
    });
  }
  if (isSnowy) {
    _snowFade = engine::tween::Tweens::Float(from, to, kFadeSeconds, [](float v) { Screen().Snow().intensity = v; });
    _snowFade.SetLink(*GetGameObject()).OnComplete([this, done] {
      _snowFade = {};
      done();
    });
  }
  // No fade was started, so no completion will set the flag.
  if (!isRainy && !isSnowy) _screenEffectsShown = visible;
}

void IceEffectActivator::OnCreated() {
  engine::Component::OnCreated();
  cockpitView = CockpitFromCameraService;
  Screen().SetFrostVisible(false);
  _subscriptions.push_back(
      race::contracts::RaceEvents::OnLevelLoaded.SubscribeScoped([this](const race::contracts::RaceLevelContext&) {
        const auto* level = CurrentLevel();
        // A missing level counts as not snowy, which hides the frost.
        ReadLevelWeather(level && level->weatherConditions.snowy);
      }));
  _subscriptions.push_back(race::contracts::RaceEvents::OnRaceUnloaded.SubscribeScoped([this] { HideOverlay(); }));
  // The cockpit test depends on both the camera type and the angle, so either event repeats the
  // whole rule instead of using its argument.
  _subscriptions.push_back(vehicle::cameras::GameCameraService::OnCameraSwitched.SubscribeScoped(
      [this](const core::vehicles::GameCameraType&) { ApplyCameraRule(); }));
  _subscriptions.push_back(vehicle::cameras::GameCameraService::OnVehicleCameraAngleChanged.SubscribeScoped(
      [this](const core::vehicles::GameCameraType&) { ApplyCameraRule(); }));
}

void IceEffectActivator::OnDestroyed() {
  // Subscriptions go before the overlay is hidden, so no later event can call into this component
  // or show the frost again.
  _subscriptions.clear();
  HideOverlay();
  engine::Component::OnDestroyed();
}

void IceEffectActivator::ReadLevelWeather(bool snowy) {
  _snowy = snowy;
  ApplyCameraRule();
}

void IceEffectActivator::ApplyCameraRule() {
  // An empty cockpitView counts as outside the cockpit.
  const bool cockpit = cockpitView && cockpitView();
  Screen().SetFrostVisible(_snowy && !cockpit);
}

void IceEffectActivator::HideOverlay() {
  // FindExtension may give null, for instance when the world has no ScreenWeather; then there is
  // no frost to hide.
  if (auto* screen = engine::World::Current().FindExtension<engine::render::ScreenWeather>())
    screen->SetFrostVisible(false);
}

namespace {
// A surface takes the weather only if its address is listed here.
constexpr const char* kWeatherMaterials[] = {"Materials/Road", "Materials/Ground"};
}  // namespace

void AddWeatherObject(engine::Scene& scene) {
  auto* object = engine::GameObject::Create("Weather");
  engine::SceneManager::Instance().MoveGameObjectToScene(object, &scene);
  auto* manager = object->AddComponent<WeatherManagerPrototype>();
  // The maps' shared surfaces: every level's road and ground take the level's weather.
  auto& library = engine::World::Current().GetExtension<engine::render::MaterialLibrary>();
  // The list is filled after the component is added. OnCreated does not read it; the level-loaded
  // and race-unloaded handlers do.
  for (const char* address : kWeatherMaterials) manager->materials.emplace_back(library.ByAddress(address));
  object->AddComponent<IceEffectActivator>();
}

GameSceneWeather::GameSceneWeather(engine::World& world) {
  // The handler captures nothing and works on the scene it is given; _loaded holds the
  // subscription for as long as this extension lives.
  _loaded = world.Scenes().sceneLoaded.SubscribeScoped([](engine::Scene* scene, engine::LoadSceneMode) {
    if (scene && scene->Name() == kSceneName) AddWeatherObject(*scene);
  });
}

void RegisterWeatherTypes() {
  engine::serialization::TypeRegistry::Instance().RegisterAll<WeatherManagerPrototype, IceEffectActivator>();
}

}  // namespace devtools::weather
