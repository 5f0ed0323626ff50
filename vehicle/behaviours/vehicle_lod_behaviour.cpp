/*
 * Picks a level-of-detail preset from game phase, car ownership and camera, then switches
 * renderers and groups to match. Tracking starts on initialisation, waits until the car's role is
 * known, applies a first preset and then follows camera events. Each switch undoes the previous
 * preset before the new one acts, relying on the renderer states recorded at creation. Groups made
 * for single parts are built once, then only switched on and off.
 */
#include "vehicle/behaviours/vehicle_lod_behaviour.h"

#include <algorithm>

#include "core/vehicles/vehicle_camera_type.h"
#include "engine/core/log.h"
#include "engine/tasks/awaiters.h"
#include "vehicle/cameras/game_camera_service.h"

namespace vehicle::behaviours {

using engine::render::LOD;
using engine::render::LODGroup;
using engine::render::Renderer;

std::string_view ToString(VehicleLODBehaviour::PresetType type) {
  switch (type) {
    case VehicleLODBehaviour::PresetType::Garage: return "Garage";
    case VehicleLODBehaviour::PresetType::InGameFirstPersonCamera: return "InGameFirstPersonCamera";
    case VehicleLODBehaviour::PresetType::InGameThirdPersonCamera: return "InGameThirdPersonCamera";
    case VehicleLODBehaviour::PresetType::AI: return "AI";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "?";
}

// Every type gets an entry so that ApplyPreset can find it. A default preset has no parts and uses
// the main group, so an unconfigured type simply shows the main group.
VehicleLODBehaviour::VehicleLODBehaviour() {
  for (PresetType t :
       {PresetType::Garage, PresetType::InGameFirstPersonCamera, PresetType::InGameThirdPersonCamera, PresetType::AI})
    _presets.Set(t, LodPreset{});
}

// The current preset is not copied, so the copy's first ApplyPreset does its full work instead of
// returning early.
VehicleLODBehaviour::VehicleLODBehaviour(const VehicleLODBehaviour& other)
    : VehicleBehaviour(other), _mainLodGroup(other._mainLodGroup), _presets(other._presets) {
  // A copy makes its own groups.
  for (auto& [type, preset] : _presets)
    for (auto& entry : preset.properties) entry.createdLodGroup = nullptr;
}

// These references sit inside nested presets, so each is remapped by hand. The wasRenderersActive
// keys are plain addresses and are not remapped; RecordRendererStates adds the entries for this
// car's renderers.
void VehicleLODBehaviour::RemapReferences(const engine::ObjectMap& map) {
  map.Remap(_mainLodGroup);
  for (auto& [type, preset] : _presets)
    for (auto& entry : preset.properties) {
      map.Remap(entry.lodParent);
      map.Remap(entry.createdLodGroup);
      for (auto& pair : entry.definition.lods) map.Remap(pair.value);
    }
}

void VehicleLODBehaviour::Inject(engine::di::IObjectResolver& resolver) {
  VehicleBehaviour::Inject(resolver);
  if (auto s = resolver.TryResolve<contracts::IGamePhaseSource>()) _coreService = std::move(s);
  if (auto s = resolver.TryResolve<cameras::GameCameraService>()) _cameraService = std::move(s);
}

void VehicleLODBehaviour::OnCreated() {
  VehicleBehaviour::OnCreated();
  // Must run before any preset is applied, or renderers a preset has hidden would be recorded as
  // hidden by design.
  RecordRendererStates();
}

void VehicleLODBehaviour::OnDestroyed() {
  // The handlers capture this and the events are static, so the subscriptions must end before the
  // car does.
  _cameraSwitched.Reset();
  _angleChanged.Reset();
  _distinctLodKeys.clear();
  VehicleBehaviour::OnDestroyed();
}

void VehicleLODBehaviour::RecordRendererStates() {
  for (auto& [type, preset] : _presets)
    for (auto& entry : preset.properties) {
      if (!Usable(entry)) continue;
      for (const auto& pair : entry.definition.lods)
        if (const Renderer* r = pair.value.Get())
          entry.definition.wasRenderersActive[r] = r->GetGameObject()->ActiveSelf();
    }
}

void VehicleLODBehaviour::OnInitialized() { StartPresetTrackingAsync().Forget(); }

engine::Task<> VehicleLODBehaviour::StartPresetTrackingAsync() {
  // Ties both waits below to the car's life, so they do not go on after it is destroyed.
  auto token = GetCancellationTokenOnDestroy();
  while (!_coreService) co_await engine::NextFrame(token);
  // The player's car is told from the others only once the vehicle service names it (it may
  // be named after this car is set up): until then no car is taken for a computer driver's.
  while (_coreService->CurrentGamePhase() != contracts::GamePhase::MainMenu && !TryCheckIsLocalPlayer())
    co_await engine::NextFrame(token);
  // The events report changes only, so the starting preset has to be chosen here.
  RefreshPreset();
  _angleChanged = cameras::GameCameraService::OnVehicleCameraAngleChanged.SubscribeScoped(
      [this](const core::vehicles::GameCameraType& type) {
        if (type.Category() == "VehicleCameraType") RefreshPreset();
      });
  _cameraSwitched = cameras::GameCameraService::OnCameraSwitched.SubscribeScoped(
      [this](const core::vehicles::GameCameraType&) { RefreshPreset(); });
}

void VehicleLODBehaviour::RefreshPreset() {
  // The checks run in order of priority: main menu, then ownership, then camera. A player's car
  // without a camera service keeps this default.
  PresetType type = PresetType::InGameThirdPersonCamera;
  if (_coreService && _coreService->CurrentGamePhase() == contracts::GamePhase::MainMenu) {
    type = PresetType::Garage;
  } else if (!TryCheckIsLocalPlayer().value_or(false)) {
    // An unknown answer counts as not the player's, which is why tracking waits for the answer
    // before the first refresh.
    type = PresetType::AI;
  } else if (_cameraService) {
    const auto& angle = _cameraService->CurrentVehicleCameraAngle();
    const bool cockpit = angle && *angle == core::vehicles::VehicleCameraType::CockpitCamera;
    const cameras::IGameCamera* current = _cameraService->CurrentCamera();
    // The remembered angle can still be the cockpit while a different camera is showing, so the
    // current camera must also be the vehicle one, or be absent or of the default type.
    const bool vehicleView = !current || current->GetCameraType() == core::vehicles::GameCameraType{} ||
                             current->GetCameraType() == core::vehicles::GameCameraType::VehicleCameraType;
    if (cockpit && vehicleView) type = PresetType::InGameFirstPersonCamera;
  }
  ApplyPreset(type);
}

void VehicleLODBehaviour::ApplyPreset(PresetType type) {
  // Changes made to the preset in force therefore show only after another preset has been applied
  // in between.
  if (_currentPreset == type) return;
  LodPreset* preset = _presets.Find(type);
  // Returns before anything is touched, so the old preset stays in force and a later call can try
  // again.
  if (!preset) {
    engine::Debug::LogError("Preset not found in Presets: " + std::string(ToString(type)), GetGameObject());
    return;
  }
  // The preset in force before lets go of its parts first, so no group of it stays on beside
  // the new preset's (two groups would fight over the same renderers).
  if (_currentPreset)
    if (LodPreset* previous = _presets.Find(*_currentPreset); previous && previous != preset) {
      DisableCreatedLodGroups(*previous);
      for (auto& entry : previous->properties)
        if (Usable(entry)) RestoreEntryRenderers(entry);
    }
  _currentPreset = type;
  LODGroup* main = _mainLodGroup.Get();
  // The main group takes over only after this preset's own groups are off and its renderers are
  // back in their recorded state.
  if (preset->UseMainLodGroup()) {
    DisableCreatedLodGroups(*preset);
    for (auto& entry : preset->properties)
      if (Usable(entry)) RestoreEntryRenderers(entry);
    if (main && !main->IsEnabled()) main->SetEnabled(true);
    return;
  }
  if (main && main->IsEnabled()) main->SetEnabled(false);
  for (auto& entry : preset->properties) {
    if (!Usable(entry)) continue;
    if (entry.showSingleLodObject) {
      if (LODGroup* own = entry.createdLodGroup.Get(); own && own->IsEnabled()) own->SetEnabled(false);
      ShowSingleLod(entry);
    } else {
      // Must come before the build step: it recounts actualLodCount, which the build reads, and
      // brings back levels hidden by an earlier preset.
      RestoreEntryRenderers(entry);
      BuildOrEnableLodGroup(entry);
    }
  }
}

void VehicleLODBehaviour::DisableCreatedLodGroups(LodPreset& preset) {
  for (auto& entry : preset.properties)
    if (Usable(entry))
      if (LODGroup* own = entry.createdLodGroup.Get(); own && own->IsEnabled()) own->SetEnabled(false);
}

void VehicleLODBehaviour::ShowSingleLod(LodProperties& entry) {
  for (const auto& pair : entry.definition.lods) {
    Renderer* r = pair.value.Get();
    if (!r) continue;
    // Several renderers can match: with activeLod 1 and keys 0, 1, 1, 2, both renderers of level 1
    // show. A negative activeLod hides them all.
    const bool show = entry.activeLod >= 0 && pair.key == entry.activeLod;
    if (r->GetGameObject()->ActiveSelf() != show) r->GetGameObject()->SetActive(show);
  }
}

void VehicleLODBehaviour::RestoreEntryRenderers(LodProperties& entry) {
  entry.definition.actualLodCount = 0;
  // The list is shared by all cars, so leftovers from another entry must go before counting.
  _distinctLodKeys.clear();
  for (const auto& pair : entry.definition.lods) {
    Renderer* r = pair.value.Get();
    if (!r) continue;
    auto it = entry.definition.wasRenderersActive.find(r);
    // A renderer with no recorded state is neither switched nor counted.
    if (it == entry.definition.wasRenderersActive.end()) continue;
    if (r->GetGameObject()->ActiveSelf() != it->second) r->GetGameObject()->SetActive(it->second);
    // Counts levels, not renderers: keys 0, 0, 1, 2 give an actualLodCount of 3.
    if (std::find(_distinctLodKeys.begin(), _distinctLodKeys.end(), pair.key) == _distinctLodKeys.end()) {
      _distinctLodKeys.push_back(pair.key);
      ++entry.definition.actualLodCount;
    }
  }
}

void VehicleLODBehaviour::BuildOrEnableLodGroup(LodProperties& entry) {
  // The levels the group skips are hidden every time: another preset in between restored them.
  for (const auto& pair : entry.definition.lods)
    if (Renderer* r = pair.value.Get(); r && pair.key < entry.activeLod && r->GetGameObject()->ActiveSelf())
      r->GetGameObject()->SetActive(false);
  // An existing group is only switched on; its levels stay as they were set when it was built.
  if (LODGroup* own = entry.createdLodGroup.Get()) {
    if (!own->IsEnabled()) own->SetEnabled(true);
    return;
  }
  LODGroup* main = _mainLodGroup.Get();
  // Dereferences lodParent without a check, so callers must pass only entries that satisfy Usable.
  LODGroup* own = entry.lodParent->AddComponent<LODGroup>();
  entry.createdLodGroup = own;
  // Starts from the main group's levels so their other settings carry over; only the renderers are
  // replaced below. Without a main group there is a single default level.
  std::vector<LOD> levels = main ? main->GetLODs() : std::vector<LOD>(1);
  std::vector<engine::Ref<Renderer>> previous;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const int j = entry.activeLod + static_cast<int>(i);
    // Past the last level the renderers gathered before are used again. With three main levels,
    // keys 0 to 2 and activeLod 1, the group gets levels 1, 2 and 2, since 3 is not below the
    // count of 3. Comparing a level number with a count expects keys that run from 0 without gaps.
    if (j < entry.definition.actualLodCount || i == 0) {
      previous.clear();
      for (const auto& pair : entry.definition.lods)
        if (pair.key == j && pair.value) previous.push_back(pair.value);
    }
    // Copied, not moved, because the next level may need the same list.
    levels[i].renderers = previous;
  }
  own->SetLODs(std::move(levels));
  // The levels came from the main group, so its size goes with them.
  if (main) own->SetSize(main->Size());
}

}  // namespace vehicle::behaviours
