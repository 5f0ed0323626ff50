/*
 * Gives the car its own body and glass materials, then drives their shader values from the game
 * phase, graphics quality and weather. Set-up makes the copies first, since everything after it
 * writes to them, and a change of quality runs the same update again. The opponent's look waits
 * until it is known whose car this is. Removal undoes it in reverse: the renderers get their
 * former materials back, and only then are the copies destroyed.
 */
#include "vehicle/behaviours/vehicle_renderer_behaviour.h"

#include <fmt/format.h>

#include "core/vehicles/vehicle_config.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/shader.h"
#include "engine/tasks/awaiters.h"
#include "services/contracts/graphics_quality.h"
#include "vehicle/behaviours/vehicle_initializer_behaviour.h"

namespace vehicle::behaviours {
namespace {

const int kColorId = engine::render::Shader::PropertyToID("_Color");
const int kReflectionId = engine::render::Shader::PropertyToID("_Real_Time_Reflection");
const int kSnowId = engine::render::Shader::PropertyToID("_Snow");
const int kRainId = engine::render::Shader::PropertyToID("_IsRaining");

}  // namespace

// The material copies, the saved slots and the prepared flag are left out, so a clone makes and
// later destroys its own copies. The pickers and the marker still refer to the source's renderers
// until RemapReferences runs.
VehicleRendererBehaviour::VehicleRendererBehaviour(const VehicleRendererBehaviour& other)
    : VehicleBehaviour(other),
      bodyMaterialPickers(other.bodyMaterialPickers),
      glassMaterialPickers(other.glassMaterialPickers),
      _respawnObject(other._respawnObject) {}

void VehicleRendererBehaviour::Inject(engine::di::IObjectResolver& resolver) {
  VehicleBehaviour::Inject(resolver);
  if (auto s = resolver.TryResolve<contracts::IGamePhaseSource>()) _coreService = std::move(s);
  if (auto s = resolver.TryResolve<contracts::ILevelVehicleContext>()) _level = std::move(s);
}

void VehicleRendererBehaviour::OnInitialized() {
  // Has to come before ApplyQualityAndWeather, which returns at once when there is no body copy.
  PrepareMaterials();
  auto& quality = engine::World::Current().GetExtension<services::contracts::GraphicsQualityState>();
  _qualityChanged =
      quality.changed.SubscribeScoped([this](services::contracts::QualityLevel) { ApplyQualityAndWeather(); });
  ApplyQualityAndWeather();
  // Whose car this is is known only once the vehicle service names the player's car, which
  // may come after this car's set-up: until then it is not taken for an opponent.
  if (std::optional<bool> local = TryCheckIsLocalPlayer()) {
    // For a car already known to be the player's, nothing more is needed, as the call above has
    // set its reflection cameras.
    if (!*local) ApplyOpponentLook();
    return;
  }
  ApplyOpponentLookWhenKnownAsync().Forget();
}

engine::Task<> VehicleRendererBehaviour::ApplyOpponentLookWhenKnownAsync() {
  auto token = GetCancellationTokenOnDestroy();
  std::optional<bool> local;
  while (!(local = TryCheckIsLocalPlayer())) co_await engine::NextFrame(token);
  // The wait can last many frames, so the set-up state is checked again before the car is touched.
  if (!IsInitialized()) co_return;
  ApplyQualityAndWeather();  // the reflection cameras follow whose car it is
  if (!*local) ApplyOpponentLook();
}

void VehicleRendererBehaviour::ApplyOpponentLook() {
  // In other modes an opponent keeps its own paint, and its respawn marker is left as it is.
  if (!_level || !_level->IsClassicRaceWithOpponents()) return;
  auto* controller = GetBehaviourController();
  auto* initializer = controller ? controller->GetBehaviour<VehicleInitializerBehaviour>() : nullptr;
  if (!initializer) return;
  if (const core::vehicles::VehicleConfig* config = initializer->GetVehicleConfig())
    if (std::optional<engine::Color> paint = _level->OpponentBodyColor(config->vehicleId)) SetBodyColor(*paint);
  // Runs even when the level has no colour for this vehicle id: the paint is optional, hiding the
  // marker is not.
  SetRespawnObjectVisible(false);
}

// The first picker supplies the material to copy, and that one copy goes into the slots of all
// usable pickers. A null result has two meanings, told apart by stop: an empty list is normal and
// leaves it false, while a logged failure sets it to true.
engine::render::Material* VehicleRendererBehaviour::CopyOnto(
    std::vector<foundation::rendering::MaterialPickerForRenderer>& pickers, const char* what, bool& stop) {
  stop = false;
  if (pickers.empty()) return nullptr;
  const auto& first = pickers.front();
  engine::render::Renderer* renderer = first.Renderer();
  if (!renderer || first.MaterialIndex() < 0 || first.MaterialIndex() >= renderer->MaterialCount()) {
    engine::Debug::LogError(fmt::format("{}[{}] is invalid", what, 0), GetGameObject());
    stop = true;
    return nullptr;
  }
  // A slot without a material leaves the car as it is (one line), rather than failing the car.
  engine::render::Material* shared = first.GetMaterialAsShared();
  if (!shared) {
    engine::Debug::LogError(fmt::format("material is null for {}[{}]", what, 0), GetGameObject());
    stop = true;
    return nullptr;
  }
  engine::render::Material* copy = engine::render::Material::Instantiate(*shared);
  if (!copy) {
    engine::Debug::LogError(fmt::format("copiedMaterial is null for index {}", first.MaterialIndex()), GetGameObject());
    stop = true;
    return nullptr;
  }
  for (const auto& picker : pickers) {
    engine::render::Renderer* r = picker.Renderer();
    // Only the first picker's failure is an error; a later one without a renderer or with a
    // negative index is passed over silently.
    if (!r || picker.MaterialIndex() < 0) continue;
    std::vector<engine::render::Material*> materials = r->SharedMaterials();
    // The list grows to reach the slot: with 2 materials and index 3 it becomes 4 long, slot 2
    // stays null and slot 3 takes the copy.
    if (picker.MaterialIndex() >= static_cast<int>(materials.size())) materials.resize(picker.MaterialIndex() + 1);
    // Must be recorded before the next line overwrites the slot, or OnRemoved would have nothing
    // to put back. A slot that was just added records null.
    _replaced.push_back({engine::Ref<engine::render::Renderer>(r), picker.MaterialIndex(),
                         engine::Ref<engine::render::Material>(materials[picker.MaterialIndex()])});
    materials[picker.MaterialIndex()] = copy;
    // The list edited here is a local vector, so the renderer shows the change only after this
    // call.
    r->SetSharedMaterials(materials);
  }
  return copy;
}

void VehicleRendererBehaviour::PrepareMaterials() {
  if (_materialsPrepared) return;
  // Set before the work, so a failed attempt is not repeated, nor its error logged again, on each
  // SetBodyColor. OnRemoved clears it.
  _materialsPrepared = true;
  bool stop = false;
  _instantiatedMainBodyMaterial = CopyOnto(bodyMaterialPickers, "body", stop);
  // A body failure also skips the glass; a car that merely has no body pickers still gets its
  // glass copy.
  if (stop) return;
  _instantiatedGlassMaterial = CopyOnto(glassMaterialPickers, "glass", stop);
}

void VehicleRendererBehaviour::ApplyQualityAndWeather() {
  engine::render::Material* body = _instantiatedMainBodyMaterial.Get();
  engine::render::Material* glass = _instantiatedGlassMaterial.Get();
  // The body copy gates everything below, the glass and the cameras included.
  if (!body || !_coreService) return;
  auto* controller = GetBehaviourController();
  auto* initializer = controller ? controller->GetBehaviour<VehicleInitializerBehaviour>() : nullptr;
  // The menu needs no level: reflections, snow, rain and the cameras are all switched off.
  if (_coreService->CurrentGamePhase() == contracts::GamePhase::MainMenu) {
    body->SetFloat(kReflectionId, 0);
    body->SetFloat(kSnowId, 0);
    body->SetFloat(kRainId, 0);
    if (initializer) initializer->SetCameraObjectsActive(false);
    if (glass) glass->SetFloat(kReflectionId, 0);
    return;
  }
  if (!_level) return;
  const bool reflections =
      engine::World::Current().GetExtension<services::contracts::GraphicsQualityState>().ReflectionsOn();
  const float r = reflections ? 1.0f : 0.0f;
  if (glass) glass->SetFloat(kReflectionId, r);
  body->SetFloat(kReflectionId, r);
  // In this order, so a later flag wins.
  const contracts::LevelWeather weather = _level->Weather();
  // With rainy and snowy both set, the rain line writes snow 0, rain 1 and the snow line then
  // writes snow 1, rain 0. With no flag set, both keep their earlier values.
  if (weather.sunny) body->SetFloat(kSnowId, 0), body->SetFloat(kRainId, 0);
  if (weather.rainy) body->SetFloat(kSnowId, 0), body->SetFloat(kRainId, 1);
  if (weather.snowy) body->SetFloat(kSnowId, 1), body->SetFloat(kRainId, 0);
  // While the owner is still unknown this counts as not the player's car, so the cameras stay off
  // until ApplyOpponentLookWhenKnownAsync calls again.
  if (initializer) initializer->SetCameraObjectsActive(TryCheckIsLocalPlayer().value_or(false) && reflections);
}

void VehicleRendererBehaviour::SetBodyColor(const engine::Color& color) {
  // Lets a caller paint the car before OnInitialized has run; once prepared, this does nothing.
  PrepareMaterials();
  engine::render::Material* body = _instantiatedMainBodyMaterial.Get();
  if (!body) {
    engine::Debug::LogError("_instantiatedMainBodyMaterial is null", GetGameObject());
    return;
  }
  body->SetColor(kColorId, engine::Color(color.r, color.g, color.b, 1.0f));
}

void VehicleRendererBehaviour::SetRespawnObjectVisible(bool visible) {
  if (engine::render::Renderer* marker = _respawnObject.Get()) marker->SetEnabled(visible);
}

void VehicleRendererBehaviour::OnRemoved() {
  // Dropped first, so a later quality change does not call into a removed behaviour.
  _qualityChanged.Reset();
  // The copies are still on the car's renderers: they get their own materials back first, so
  // none is left drawing with a destroyed one.
  for (const Slot& slot : _replaced) {
    engine::render::Renderer* r = slot.renderer.Get();
    // A renderer may have been destroyed before the behaviour; its slot is skipped.
    if (!r) continue;
    std::vector<engine::render::Material*> materials = r->SharedMaterials();
    // The renderer's list may have been replaced by a shorter one since, so the saved index is
    // checked again.
    if (slot.index < static_cast<int>(materials.size())) {
      materials[slot.index] = slot.original.Get();
      r->SetSharedMaterials(materials);
    }
  }
  _replaced.clear();
  if (auto* m = _instantiatedMainBodyMaterial.Get()) engine::Object::Destroy(m);
  if (auto* m = _instantiatedGlassMaterial.Get()) engine::Object::Destroy(m);
  _instantiatedMainBodyMaterial = nullptr;
  _instantiatedGlassMaterial = nullptr;
  // Allows a later set-up to make fresh copies.
  _materialsPrepared = false;
}

}  // namespace vehicle::behaviours
