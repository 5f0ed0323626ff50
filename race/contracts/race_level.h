#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "race/contracts/race_type.h"

namespace traffic::roads {
class RoadData;
}

namespace race::contracts {

// A placed point of a level tied to a lane and waypoint of the level's main road.
struct RacePoint {
  engine::Vector3 position{0};
  engine::Quaternion rotation{0, 0, 0, 0};  // zero until authored
  engine::Vector3 scale{0};
  int laneIndex = -1;
  int waypointIndex = -1;
  // The authored rotation, or identity for the zero quaternion content leaves unset.
  [[nodiscard]] engine::Quaternion SafeRotation() const;
};

// One computer opponent: where it starts and what it drives.
struct RaceOpponent {
  RacePoint opponentStartPosition;
  std::string vehicleId;
  float opponentPower = 50.0f;
  // The computer driver's tuning asset (its content key); empty: the shared default driver.
  std::string vehicleAIData;
};

// The race part of a level, as the rules read it.
struct RaceData {
  RaceType raceType = RaceType::None;
  float timeLimit = 0;             // seconds
  float overtakeBonusSeconds = 0;  // seconds per overtake (risk it all)
  float speedTrap = 0;             // km/h at the line (catch and break)
  float paceCooldown = 0;          // seconds below the minimum speed (pace keeper)
  float minimumSpeedLimit = 0;     // km/h (pace keeper)
  RacePoint finishLineTransformData;
  std::vector<RacePoint> checkpoints;
  std::vector<RaceOpponent> opponentSpawnPoints;
  float minScoreTarget = 0;

  // The finish line's position; the last checkpoint's when the finish line was left unset.
  [[nodiscard]] engine::Vector3 GetFinishPosition() const;
};

// One level as the race needs it.
struct RaceLevelData {
  std::string levelName;
  RacePoint mainPlayerStartPosition;
  RaceData raceData;
  bool rainy = false;
};

// Everything one loaded level hands the race: the level, where it sits in the series and the
// loaded main road. The start-up fills it from its level start context.
struct RaceLevelContext {
  RaceLevelData levelData;
  std::string playerVehicleId;
  int levelIndex = 0;
  int seriesIndex = 0;
  std::string seriesName;
  int seriesLevelCount = 1;  // levels of the played series
  int loopSeriesIndex = -1;  // position of the loop series in the series list; -1 unknown
  std::string loopSeriesName;
  int tutorialSeriesIndex = -1;  // position of the tutorial series; -1 unknown
  int loopStartLevelIndex = 0;
  bool isProgressionLevel = false;
  std::string startTypeName = "Main";  // the LevelStartType name, for analytics
  const traffic::roads::RoadData* mainRoadData = nullptr;
};

// The economy sheet's reward multipliers and per-level success rewards.
struct RaceEconomyData {
  float _distanceTraveledMultiplier = 0;
  float _secondsPassedInHighSpeedMultiplier = 0;
  float _totalOvertakesMultiplier = 0;
  float _maxOvertakeComboMultiplier = 0;
  std::map<int, float> _levelRewards;  // level number -> coins
};

}  // namespace race::contracts
