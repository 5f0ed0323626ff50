#pragma once
#include <functional>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "race/contracts/race_services.h"

namespace engine {
class GameObject;
}
namespace traffic::spawner {
struct TrafficSpawnerContext;
class TrafficSpawner;
}  // namespace traffic::spawner

namespace race::wiring {

// The level's traffic: a "TrafficManager" object with the traffic spawner, which starts spawning
// when the level has loaded and clears itself when the race ends.
class TrafficForRace : public contracts::IRaceTrafficSpawner {
 public:
  // The level scope knows the roads, the traffic data and the player's path.
  using ContextFactory = std::function<traffic::spawner::TrafficSpawnerContext(const contracts::RaceLevelContext&)>;
  explicit TrafficForRace(ContextFactory makeContext);
  ~TrafficForRace() override;

  engine::Task<> CreateAndInitialize(const contracts::RaceLevelContext& context) override;
  void Destroy() override;

  [[nodiscard]] traffic::spawner::TrafficSpawner* Spawner() const;

 private:
  ContextFactory _makeContext;
  engine::Ref<engine::GameObject> _manager;
  engine::Subscription _levelLoaded;
  engine::Subscription _raceEnded;
};

}  // namespace race::wiring
