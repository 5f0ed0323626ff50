#pragma once

namespace race::contracts {

// Tunable values of the race rules.
struct RaceSettings {
  float defaultInitialSpeed = 60;        // km/h of the start run-up
  int initialPositionOffset = 20;        // waypoints behind the start point for the run-up
  float durationAddedAfterPreFail = 20;  // seconds given by a continue
  float raceEndBrakeSpeed = 10;          // m/s, the player's car at the end
  float aiRaceEndBrakeSpeed = 0;         // m/s, computer cars at the end
};

}  // namespace race::contracts
