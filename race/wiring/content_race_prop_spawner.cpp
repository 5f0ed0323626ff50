/*
 * Loads the prop for a race point, poses it and makes sure it carries a trigger. HasProp and
 * SpawnProp both find the asset through the level prop container, so without a container or a
 * valid key SpawnProp ends quietly. The finish line sits in a wrapper object that takes the
 * point's pose and scale; the other props take the pose themselves and ignore the scale. A failed
 * load is logged and adds nothing to the spawned list.
 */
#include "race/wiring/content_race_prop_spawner.h"

#include <cmath>
#include <memory>

#include "core/level/level_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "foundation/loader/addressable_loader.h"
#include "foundation/loader/asset_load_params.h"
#include "race/tracking/race_trigger_components.h"

namespace race::wiring {

using contracts::RacePropKind;

namespace {
const engine::assets::AssetReference* ReferenceFor(RacePropKind kind) {
  const auto* container = core::level::LevelPropReferenceContainer::Instance();
  if (!container) return nullptr;
  switch (kind) {
    case RacePropKind::FinishLine: return &container->finishLineReference;
    case RacePropKind::Checkpoint: return &container->checkpointReference;
    case RacePropKind::SpeedTrap: return &container->speedTrapReference;
  }
  return nullptr;
}

// A prop may already carry its trigger; a second one would subscribe again with its own checkpoint
// list and count the same car twice.
template <class Trigger>
void EnsureTrigger(engine::GameObject& prop) {
  if (!prop.GetComponent<Trigger>()) prop.AddComponent<Trigger>();
}
}  // namespace

bool ContentRacePropSpawner::HasProp(RacePropKind kind) const {
  const auto* reference = ReferenceFor(kind);
  return reference && reference->RuntimeKeyIsValid();
}

// The point is held by reference and read again after the load, so the caller must keep it alive
// until the task ends.
engine::Task<> ContentRacePropSpawner::SpawnProp(RacePropKind kind, const contracts::RacePoint& at, int index) {
  const auto* reference = ReferenceFor(kind);
  if (!reference || !reference->RuntimeKeyIsValid()) co_return;
  auto params = std::make_shared<foundation::loader::AssetLoadParams>(
      foundation::loader::AssetReleaseMethodType::WhenActiveSceneChanged);

  if (kind == RacePropKind::FinishLine) {
    engine::GameObject* wrapper = engine::GameObject::Create("FinishLineWrapper");
    // A scale near zero on all axes is not applied, as it would shrink the line to almost nothing;
    // one axis above 0.08 is enough to use the whole vector.
    const bool scaled = std::fabs(at.scale.x) > 0.08f || std::fabs(at.scale.y) > 0.08f || std::fabs(at.scale.z) > 0.08f;
    if (scaled) wrapper->GetTransform()->SetLocalScale(at.scale);
    wrapper->GetTransform()->SetPositionAndRotation(at.position, at.SafeRotation());
    if (_parent) wrapper->GetTransform()->SetParent(_parent, true);
    auto response = co_await foundation::loader::AddressableLoader::InstantiateSceneObject(reference, params,
                                                                                           wrapper->GetTransform());
    if (!response.IsSuccess() || !response.Result()) {
      engine::Debug::LogError(engine::LogTag{"ContentRacePropSpawner"}, "The finish line could not be placed");
      co_return;
    }
    engine::GameObject* line = response.Result();
    line->GetTransform()->SetLocalPositionAndRotation(engine::Vector3(0), engine::Quat::Identity());
    // Multiplies with the wrapper's scale: a wrapper scaled by 2 shows the line at 1.6.
    line->GetTransform()->SetLocalScale(engine::Vector3(0.8f));
    EnsureTrigger<tracking::FinishLineTrigger>(*line);
    _spawned.push_back(line);
    co_return;
  }

  auto response = co_await foundation::loader::AddressableLoader::InstantiateSceneObject(reference, params, _parent);
  if (!response.IsSuccess() || !response.Result()) {
    engine::Debug::LogError(engine::LogTag{"ContentRacePropSpawner"},
                            "Race prop " + std::to_string(index) + " could not be placed");
    co_return;
  }
  engine::GameObject* prop = response.Result();
  prop->GetTransform()->SetPositionAndRotation(at.position, at.SafeRotation());
  // Finish lines have returned above, so the else branch serves the speed trap, which thus sets
  // the same crossed flag.
  if (kind == RacePropKind::Checkpoint) EnsureTrigger<tracking::CheckpointTrigger>(*prop);
  else EnsureTrigger<tracking::FinishLineTrigger>(*prop);
  _spawned.push_back(prop);
}

}  // namespace race::wiring
