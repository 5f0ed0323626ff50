#pragma once
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace race::tracking {

class RaceVehicleTracker;

// The trackers of the world's racing cars by the cars' root objects, for the prop triggers.
// A world extension: World::GetExtension<RaceTrackerRegistry>().
class RaceTrackerRegistry {
 public:
  void Register(const engine::GameObject* root, RaceVehicleTracker* tracker);
  void Unregister(const RaceVehicleTracker* tracker);
  [[nodiscard]] RaceVehicleTracker* Find(const engine::GameObject* root) const;

 private:
  std::vector<std::pair<const engine::GameObject*, RaceVehicleTracker*>> _entries;
};

}  // namespace race::tracking
