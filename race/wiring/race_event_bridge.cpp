/*
 * Raises the camera's own level-loaded and race-unloaded events whenever the race raises its pair,
 * dropping the level context because the camera event is invoked without arguments.
 */
#include "race/wiring/race_event_bridge.h"

#include "race/contracts/race_events.h"
#include "vehicle/cameras/injectable_game_camera.h"

namespace race::wiring {

RaceEventBridge::RaceEventBridge()
    : _levelLoaded(contracts::RaceEvents::OnLevelLoaded.SubscribeScoped(
          [](const contracts::RaceLevelContext&) { vehicle::cameras::GameCameraLevelEvents::OnLevelLoaded.Invoke(); })),
      _raceUnloaded(contracts::RaceEvents::OnRaceUnloaded.SubscribeScoped(
          [] { vehicle::cameras::GameCameraLevelEvents::OnRaceUnloaded.Invoke(); })) {}

}  // namespace race::wiring
