#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/level/game_map_data.h"
#include "core/level/level_property_overriders.h"
#include "core/level/map_transform_data.h"
#include "core/vehicles/owned_vehicle_data.h"
#include "devtools/utilities/value_utilities.h"
#include "engine/assets/asset_reference.h"
#include "engine/assets/data_asset.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "foundation/utilities/singleton_data_asset.h"
#include "core/level/race_type.h"
#include "traffic/roads/road_data_field.h"
#include "traffic/roads/traffic_level_data.h"

namespace core::level {

struct WeatherConditions {
  bool rainy = false;
  bool snowy = false;
  bool sunny = false;
  template <class V>
  void VisitFields(V& v) {
    v("rainy", rainy);
    v("snowy", snowy);
    v("sunny", sunny);
  }
};

// One computer opponent of a classic race.
struct AIOpponentData {
  StartAreaTransformData opponentStartPosition;
  vehicles::OwnedVehicleData opponentVehicle;
  float opponentPower = 50.0f;  // the opponent car's engine maximum power
  bool overrideVehicleColor = false;
  engine::Color opponentVehicleColor{0, 0, 0, 0};
  // The computer driver's tuning asset, by reference (the driver reads it when spawned).
  engine::assets::AssetReference vehicleAIData;

  template <class V>
  void VisitFields(V& v) {
    v("opponentStartPosition", opponentStartPosition);
    v("opponentVehicle", opponentVehicle);
    v("opponentPower", opponentPower);
    v("overrideVehicleColor", overrideVehicleColor);
    v("opponentVehicleColor", opponentVehicleColor);
    v("vehicleAIData", vehicleAIData);
  }
};

// The race played on a level.
struct LevelRaceData {
  RaceType raceType = RaceType::None;
  float timeLimit = 0;             // seconds
  float overtakeBonusSeconds = 0;  // seconds added per overtake
  float speedTrap = 0;             // km/h at the finish (catch and break)
  float paceCooldown = 0;          // authored only
  float minimumSpeedLimit = 0;     // km/h (pace keeper)
  FinishLineTransformData finishLineTransformData;
  std::vector<CheckpointTransformData> checkpoints;
  float distanceFromStart = 0;           // authored only
  int checkpointCount = 0;               // authored only
  float distanceBetweenCheckpoints = 0;  // authored only
  std::vector<AIOpponentData> opponentSpawnPoints;
  float minScoreTarget = 0;  // score to reach in the score modes

  // The finish line's position; the last checkpoint's when there are checkpoints and the finish
  // line was left at the origin.
  [[nodiscard]] engine::Vector3 GetFinishPosition() const;
  [[nodiscard]] bool IsPaceKeeper() const { return raceType == RaceType::PaceKeeper; }

  template <class V>
  void VisitFields(V& v) {
    v("raceType", raceType);
    v("timeLimit", timeLimit);
    v("overtakeBonusSeconds", overtakeBonusSeconds);
    v("speedTrap", speedTrap);
    v("paceCooldown", paceCooldown);
    v("minimumSpeedLimit", minimumSpeedLimit);
    v("finishLineTransformData", finishLineTransformData);
    v("checkpoints", checkpoints);
    v("distanceFromStart", distanceFromStart);
    v("checkpointCount", checkpointCount);
    v("distanceBetweenCheckpoints", distanceBetweenCheckpoints);
    v("opponentSpawnPoints", opponentSpawnPoints);
    v("minScoreTarget", minScoreTarget);
  }
};

// One level: its map, scene, road, start, race, weather, traffic and overriders.
class LevelData : public engine::assets::DataAsset {
 public:
  std::string levelName;
  std::string displayName;
  std::unique_ptr<GameMapData> map;  // the map, as the level's content holds it
  devtools::utilities::AssetReferenceScene levelScene;
  traffic::roads::RoadDataField roadDataField;
  StartAreaTransformData mainPlayerStartPosition;
  LevelRaceData raceData;
  WeatherConditions weatherConditions;
  traffic::roads::TrafficSystemLevelData trafficSystemLevelData;
  LevelPropertyOverriders propertyOverriders;

  // displayName, or levelName when displayName is empty.
  [[nodiscard]] const std::string& GetDisplayName() const { return displayName.empty() ? levelName : displayName; }
  void SetDisplayName(std::string name) { displayName = std::move(name); }

  template <class V>
  void VisitFields(V& v) {
    v("levelName", levelName);
    v("displayName", displayName);
    v("map", map);
    v("levelScene", levelScene);
    v("roadDataField", roadDataField);
    v("mainPlayerStartPosition", mainPlayerStartPosition);
    v("raceData", raceData);
    v("weatherConditions", weatherConditions);
    v("trafficSystemLevelData", trafficSystemLevelData);
    v("propertyOverriders", propertyOverriders);
  }
};

// The props the race modes place: checkpoint, finish line and speed trap, by address.
class LevelPropReferenceContainer : public foundation::utilities::SingletonDataAsset<LevelPropReferenceContainer> {
 public:
  engine::assets::AssetReference checkpointReference;
  engine::assets::AssetReference finishLineReference;
  engine::assets::AssetReference speedTrapReference;
  engine::assets::AssetReference positionIndicatorPrefab;  // not read at run time
  engine::assets::AssetReference overtakeAudioClip;        // not read at run time

  template <class V>
  void VisitFields(V& v) {
    v("checkpointReference", checkpointReference);
    v("finishLineReference", finishLineReference);
    v("speedTrapReference", speedTrapReference);
    v("positionIndicatorPrefab", positionIndicatorPrefab);
    v("overtakeAudioClip", overtakeAudioClip);
  }
};

}  // namespace core::level

ENGINE_TYPE_NAME(core::level::LevelData, "Core.Level.LevelData");
ENGINE_TYPE_NAME(core::level::LevelPropReferenceContainer, "Core.Level.LevelPropReferenceContainer");
