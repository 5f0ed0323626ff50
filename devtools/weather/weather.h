#pragma once
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/render/material.h"
#include "engine/tween/tween.h"

namespace engine {
class World;
class Scene;
}  // namespace engine
namespace core::level {
class LevelData;
}
namespace race::contracts {
struct RaceLevelContext;
}
namespace services::quality {
class GraphicPreset;
}

namespace devtools::weather {

// Dresses the race scene for its level's weather: rain drops or snow flakes over the picture
// (the renderer's ScreenWeather) and the wet or snowy properties of a list of materials. One per
// scene (Instance()). SetWeather reads the level; the level-loaded event turns the effects up.
class WeatherManagerPrototype final : public engine::Component {
 public:
  WeatherManagerPrototype() = default;
  WeatherManagerPrototype(const WeatherManagerPrototype& other)
      : engine::Component(other),
        isRainy(other.isRainy),
        isSunny(other.isSunny),
        isSnowy(other.isSnowy),
        materials(other.materials) {}
  ENGINE_CLONEABLE(WeatherManagerPrototype)
  template <class V>
  void VisitFields(V& v) {
    v("isRainy", isRainy);
    v("isSunny", isSunny);
    v("isSnowy", isSnowy);
  }

  // The scene's weather manager, none without one.
  [[nodiscard]] static WeatherManagerPrototype* Instance();

  // Takes the level's weather; nothing without a level.
  void SetWeather(const core::level::LevelData* levelData);
  // The screen effects of the weather the level has are on exactly when the quality preset
  // allows weather (also at every quality change); another weather's are not touched.
  void ApplyQualitySettings();
  // The quality preset in use; by default the quality resolver's (none: weather allowed).
  std::function<const services::quality::GraphicPreset*()> currentPreset;
  // At the level-loaded event: the materials' look and the effects' intensities.
  void ApplyLevelWeather();
  // Fades the active weather's effects in (to 0.7) or out over half a second.
  void SetScreenEffectsVisible(bool visible);
  [[nodiscard]] bool ScreenEffectsShown() const { return _screenEffectsShown; }
  [[nodiscard]] bool IsFading() const { return _rainFade.IsActive() || _snowFade.IsActive(); }
  // At the race's unload: both effects off, so the next level starts dry.
  void ClearScreenEffects();

  bool isRainy = false;
  bool isSunny = false;
  bool isSnowy = false;
  [[nodiscard]] bool LevelRainy() const { return _levelRainy; }
  [[nodiscard]] bool LevelSnowy() const { return _levelSnowy; }
  // Materials that take "_Snow" and "_IsRaining" (shared assets: they keep their last values).
  std::vector<engine::Ref<engine::render::Material>> materials;

  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kShownIntensity = 0.7f;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void ApplyWeatherToMaterials();
  void StopFades();

  bool _levelRainy = false;
  bool _levelSnowy = false;
  bool _screenEffectsShown = true;
  // Both fades are kept: a later call, or the component's end, stops each of them.
  engine::tween::Tween _rainFade;
  engine::tween::Tween _snowFade;
  engine::Subscription _levelLoaded;
  engine::Subscription _raceUnloaded;
  engine::Subscription _qualityChanged;
};

// The frost over the picture on a snowy level, except in the cockpit view.
class IceEffectActivator final : public engine::Component {
 public:
  IceEffectActivator() = default;
  IceEffectActivator(const IceEffectActivator& other) : engine::Component(other) {}
  ENGINE_CLONEABLE(IceEffectActivator)
  template <class V>
  void VisitFields(V&) {}

  void ReadLevelWeather(bool snowy);
  // The frost shows exactly on a snowy level outside the cockpit view.
  void ApplyCameraRule();
  void HideOverlay();
  [[nodiscard]] bool Snowy() const { return _snowy; }
  // Whether the player looks from the cockpit; by default the level's camera service.
  std::function<bool()> cockpitView;

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  bool _snowy = false;
  std::vector<engine::Subscription> _subscriptions;
};

// The level being played (the level service's), none outside a level.
[[nodiscard]] const core::level::LevelData* CurrentLevel();
// Puts both on an object of the scene.
void AddWeatherObject(engine::Scene& scene);

// Gives every game scene that loads its weather object. A world extension.
class GameSceneWeather {
 public:
  explicit GameSceneWeather(engine::World& world);
  static constexpr const char* kSceneName = "Game";

 private:
  engine::Subscription _loaded;
};
void RegisterWeatherTypes();

}  // namespace devtools::weather

ENGINE_TYPE_NAME(devtools::weather::WeatherManagerPrototype, "Devtools.Weather.WeatherManagerPrototype");
ENGINE_TYPE_NAME(devtools::weather::IceEffectActivator, "Devtools.Weather.IceEffectActivator");
