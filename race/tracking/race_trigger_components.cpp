/*
 * Connects trigger colliders to the race trackers. A tracker registers under its car's root
 * object; when a collider enters a prop's trigger, TrackerOf looks up that collider's root and
 * hands the tracker, or null, to the prop's checkpoint or finish line. The subscription lives from
 * OnEnable to OnDisable.
 */
#include "race/tracking/race_trigger_components.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "race/tracking/race_tracker_registry.h"

namespace race::tracking {

void RaceTrackerRegistry::Register(const engine::GameObject* root, RaceVehicleTracker* tracker) {
  if (!root || !tracker) return;
  // Dropping the old entry first keeps at most one per tracker, so registering again under another
  // root moves it.
  Unregister(tracker);
  _entries.emplace_back(root, tracker);
}

void RaceTrackerRegistry::Unregister(const RaceVehicleTracker* tracker) {
  std::erase_if(_entries, [tracker](const auto& e) { return e.second == tracker; });
}

RaceVehicleTracker* RaceTrackerRegistry::Find(const engine::GameObject* root) const {
  for (const auto& [object, tracker] : _entries)
    if (object == root) return tracker;
  return nullptr;
}

namespace {
// The tracker of the car the entering collider belongs to, or none.
RaceVehicleTracker* TrackerOf(engine::physics::Collider& other) {
  if (!engine::World::HasCurrent()) return nullptr;
  auto* registry = engine::World::Current().FindExtension<RaceTrackerRegistry>();
  return registry ? registry->Find(other.RootObject()) : nullptr;
}

// Without a collider an empty subscription is returned, so the prop stays in the scene but counts
// nothing.
template <class OnEnter>
engine::Subscription SubscribeTrigger(engine::Component& self, OnEnter onEnter) {
  auto* collider = self.GetComponent<engine::physics::Collider>();
  if (!collider) {
    engine::Debug::LogError(engine::LogTag{"RaceTrigger"}, "No trigger collider beside the race prop trigger", &self);
    return {};
  }
  return collider->OnTriggerEnter.SubscribeScoped([onEnter](engine::physics::Collider& other) { onEnter(other); });
}
}  // namespace

void CheckpointTrigger::OnEnable() {
  _entered = SubscribeTrigger(
      *this, [this](engine::physics::Collider& other) { _checkpoint.OnTrackerEntered(TrackerOf(other)); });
}

void FinishLineTrigger::OnEnable() {
  _entered =
      SubscribeTrigger(*this, [this](engine::physics::Collider& other) { _line.OnTrackerEntered(TrackerOf(other)); });
}

}  // namespace race::tracking
