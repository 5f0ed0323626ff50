/*
 * Gives a race its traffic by making a manager object with a spawner on it and passing race events
 * on to that spawner. The subscriptions last as long as the adapter, while the manager lives from
 * CreateAndInitialize() to Destroy().
 */
#include "race/wiring/traffic_for_race.h"

#include "engine/core/game_object.h"
#include "race/contracts/race_events.h"
#include "traffic/spawner/traffic_spawner.h"

namespace race::wiring {

TrafficForRace::TrafficForRace(ContextFactory makeContext)
    : _makeContext(std::move(makeContext)),
      _levelLoaded(contracts::RaceEvents::OnLevelLoaded.SubscribeScoped([this](const contracts::RaceLevelContext&) {
        if (auto* spawner = Spawner()) spawner->HandleLevelLoaded();
      })),
      _raceEnded(contracts::RaceEvents::OnRaceEnded.SubscribeScoped([this] {
        if (auto* spawner = Spawner()) spawner->HandleRaceEnded();
      })) {}

TrafficForRace::~TrafficForRace() = default;

engine::Task<> TrafficForRace::CreateAndInitialize(const contracts::RaceLevelContext& context) {
  engine::GameObject* manager = engine::GameObject::Create("TrafficManager");
  auto* spawner = manager->AddComponent<traffic::spawner::TrafficSpawner>();
  // Stored before the await, so Spawner() already finds the manager while initialization is still
  // running.
  _manager = engine::Ref<engine::GameObject>(manager);
  traffic::spawner::TrafficSpawnerContext spawnerContext;
  // Without a factory the spawner is initialized with a default context.
  if (_makeContext) spawnerContext = _makeContext(context);
  co_await spawner->Initialize(std::move(spawnerContext));
}

void TrafficForRace::Destroy() {
  if (engine::GameObject* manager = _manager.Get()) engine::Object::Destroy(manager);
  _manager = {};
}

traffic::spawner::TrafficSpawner* TrafficForRace::Spawner() const {
  engine::GameObject* manager = _manager.Get();
  return manager ? manager->GetComponent<traffic::spawner::TrafficSpawner>() : nullptr;
}

}  // namespace race::wiring
