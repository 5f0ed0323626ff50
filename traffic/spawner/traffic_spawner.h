#pragma once
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "engine/tasks/task.h"
#include "traffic/movement/traffic_road_movement.h"
#include "traffic/roads/lane_data.h"
#include "traffic/roads/road_data.h"
#include "traffic/roads/traffic_level_data.h"
#include "traffic/roads/traffic_system_config.h"
#include "traffic/roads/traffic_vehicle_data.h"
#include "traffic/roads/waypoint_meter.h"
#include "traffic/spawner/traffic_player_path.h"
#include "traffic/vehicles/traffic_vehicle.h"
#include "traffic/vehicles/traffic_vehicle_source.h"

namespace traffic::spawner {

// What the race's load step hands the spawner from its level start context.
struct TrafficSpawnerContext {
  bool mainRoadLoaded = false;
  // One entry per traffic road of the level, in level order; a road that failed to load stays
  // as none, so every later road keeps its own level record and segment tracker.
  std::vector<const roads::RoadData*> trafficRoads;
  const roads::TrafficSystemLevelData* levelTrafficData = nullptr;
  roads::LaneDirection playerStartDirection = roads::LaneDirection::Forward;
  const roads::TrafficSystemGameMapData* mapTrafficData = nullptr;
  // The level scope's object; without one no models are loaded.
  engine::GameObject* levelScopeObject = nullptr;
  ITrafficPlayerPath* playerPath = nullptr;
  // The car source; a new AdvancedTrafficVehicleProvider when none is given.
  std::unique_ptr<vehicles::ITrafficVehicleSource> vehicleSource;
};

// Keeps the traffic roads of a level populated around the player: a spawn pass every period
// returns cars that fell too far behind or ahead and fills each lane ahead of the player up to
// the density of the player's current segment. The race creates it on "TrafficManager",
// awaits Initialize, calls StartSpawning when the level is loaded and Clear at the race end.
class TrafficSpawner : public engine::Component {
 public:
  struct RuntimeLaneData {
    roads::LaneDirection direction = roads::LaneDirection::Backward;
    const roads::LaneData* laneData = nullptr;
    int laneIndex = 0;
    int vehiclesNeedToSpawned = 0;
    int vehiclesSpawned = 0;
    const roads::TrafficLaneLevelData* laneLevelData = nullptr;
    int laneSpeed = 0;  // km/h
    float totalChanceForSpawnVehicles = 0;
    std::vector<roads::TrafficLaneLevelData::PermittedTrafficVehicleType> permittedTrafficVehicleTypes;
    std::vector<const roads::TrafficVehicleData*> spawnableVehicles;
    std::vector<float> cumulativeWeightsForSpawn;
    int localVehicleCurrentWaypointIndex = -1;
  };
  struct RuntimeTrafficRoadData {
    const roads::RoadData* roadData = nullptr;
    int roadIndex = 0;
    std::vector<RuntimeLaneData> _lanesData;
    int totalSpawnedVehicleCount = 0;
    int totalVehiclesNeedToSpawn = 0;
  };

  TrafficSpawner() = default;
  ~TrafficSpawner() override;

  // Builds the per-road records and movements and loads the models and their pools. Problems
  // are logged and leave the spawner idle.
  engine::Task<> Initialize(TrafficSpawnerContext context);
  // Sets up the road movements and runs the first pass at once.
  void StartSpawning();
  // Returns every car, ends the pools and removes the road movements; a second call finds
  // nothing left.
  void Clear();
  // The race's events.
  void HandleLevelLoaded() { StartSpawning(); }
  void HandleRaceStarted() {}
  void HandleRaceEnded() { Clear(); }

  // One pass now (what the timer runs every period).
  void RunSpawnPass();

  [[nodiscard]] vehicles::ITrafficVehicleSource* VehicleSource() const { return vehicleSource.get(); }
  [[nodiscard]] bool IsDebugEnabled() const { return debugMode; }
  void SetDebugEnabled(bool on) { debugMode = on; }
  [[nodiscard]] bool IsInitialized() const { return isInitialized; }
  [[nodiscard]] bool IsSpawning() const { return isSpawning; }
  [[nodiscard]] const std::vector<movement::TrafficRoadMovement*>& RoadMovements() const { return roadMovements; }
  [[nodiscard]] const std::vector<RuntimeTrafficRoadData>& RuntimeRoads() const { return runtimeRoads; }
  [[nodiscard]] const roads::WaypointMeter& CurrentSpawnOffset() const { return *currentSpawnOffset; }
  // Cars placed and returned since the spawner was made (the race's summary reports them).
  [[nodiscard]] int SpawnedCount() const { return _spawnedCount; }
  [[nodiscard]] int DespawnedCount() const { return _despawnedCount; }
  // Cars on all roads now.
  [[nodiscard]] int ActiveVehicleCount() const;

  // Placement steps, public for tests.
  bool FindSpawnStartWaypoint(const roads::LaneData& lane, int road, int laneIndex, int playerWaypoint,
                              engine::Vector2Int& range);
  vehicles::TrafficVehicle* PlaceVehicles(bool first, int laneIndex, int road, const roads::LaneData& lane,
                                          const roads::LaneSpecificSegmentProperties& properties,
                                          engine::Vector2Int range, const roads::TrafficVehicleData* data, int& cursor);
  [[nodiscard]] const roads::TrafficVehicleData* SelectRandomVehicleType(int road, int laneIndex);
  [[nodiscard]] int DirectionSign(const RuntimeLaneData& lane) const;

 protected:
  void Update() override;
  void OnDestroyed() override;

 private:
  void TickSpawnTimer();
  void UpdateRoad(int road);
  bool DespawnLaneVehicles(int laneIndex, const roads::LaneData& lane, int road, int count);
  void SpawnLaneVehicles(int road, const roads::LaneSpecificSegmentProperties& properties, int count);
  void BuildSpawnTable(const roads::TrafficLaneLevelData& laneLevel, RuntimeLaneData& lane) const;
  void LogDespawn(const vehicles::TrafficVehicle& vehicle, int code, int playerWaypoint, int back, int backSpline,
                  int forward, int forwardSpline, int vehicleSpline) const;
  [[nodiscard]] const roads::TrafficSystemConfig& Config() const;

  std::vector<movement::TrafficRoadMovement*> roadMovements;  // none for a road that did not load
  std::vector<engine::Ref<engine::GameObject>> _movementObjects;
  // The same movements as checked handles: at teardown they may go before the spawner.
  std::vector<engine::Ref<movement::TrafficRoadMovement>> _movementRefs;
  std::vector<RuntimeTrafficRoadData> runtimeRoads;
  roads::LaneDirection referenceDirection = roads::LaneDirection::Backward;
  const roads::TrafficSystemConfig* config = nullptr;
  std::unique_ptr<roads::TrafficSystemConfig> _fallbackConfig;  // used when the resource is missing
  std::unique_ptr<vehicles::ITrafficVehicleSource> vehicleSource;
  engine::LayerMask placementBlockMask;
  ITrafficPlayerPath* playerPath = nullptr;
  std::vector<std::vector<vehicles::TrafficVehicle*>> activeVehicles;
  int maxVehicleCount = 100;
  bool isInitialized = false;
  bool isSpawning = false;
  float spawnTimer = 0;
  // The config's meter itself, so its metres stay computed between passes.
  const roads::WaypointMeter* currentSpawnOffset = &_noOffset;
  roads::WaypointMeter _noOffset{0};
  bool firstPassDone = false;
  bool debugMode = false;
  int _spawnedCount = 0;
  int _despawnedCount = 0;
  // Segment entries already reported for a lane the road does not have: said once, not per pass.
  std::vector<const roads::LaneSpecificSegmentProperties*> _reportedBadLanes;
};

}  // namespace traffic::spawner

ENGINE_TYPE_NAME(traffic::spawner::TrafficSpawner, "Traffic.Spawner.TrafficSpawner");
