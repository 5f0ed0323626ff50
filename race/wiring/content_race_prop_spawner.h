#pragma once
#include <vector>

#include "race/contracts/race_services.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace race::wiring {

// Places the race props of the level prop container by address, each with its race trigger.
class ContentRacePropSpawner : public contracts::IRacePropSpawner {
 public:
  // The props go under the parent (the level scope's object); none puts them at the root.
  explicit ContentRacePropSpawner(engine::Transform* propParent) : _parent(propParent) {}

  // The parent of the props placed from now on.
  void SetParent(engine::Transform* propParent) { _parent = propParent; }

  [[nodiscard]] bool HasProp(contracts::RacePropKind kind) const override;
  engine::Task<> SpawnProp(contracts::RacePropKind kind, const contracts::RacePoint& at, int index) override;

  [[nodiscard]] const std::vector<engine::GameObject*>& Spawned() const { return _spawned; }

 private:
  engine::Transform* _parent;
  std::vector<engine::GameObject*> _spawned;
};

}  // namespace race::wiring
