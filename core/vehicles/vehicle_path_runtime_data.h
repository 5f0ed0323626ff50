#pragma once
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/vehicles/vehicle_path_behaviour_interface.h"
#include "engine/core/math.h"
#include "traffic/roads/road_data.h"

namespace core::vehicles {

// One car's tracker of one road: for every lane, the index of the lane point nearest the car,
// and which lane the car is on. The per-frame search moves each lane's index by at most one
// point per pass (or jumps to the next spline piece when far off), so a car that is teleported
// catches up in bounded bursts. Main thread only.
class VehiclePathRuntimeData {
 public:
  static constexpr float ReachDistance = 50.0f;  // lanes farther than this are out of reach
  static constexpr int ReachLookAhead = 5;       // points ahead checked for reach
  static constexpr int MaxSettlePasses = 10000;  // per lane, when the cache is built
  static constexpr int MaxCatchUpPasses = 500;   // per refresh

  // Throws ArgumentError without a path behaviour or without its car.
  VehiclePathRuntimeData(IVehiclePathBehaviour* pathBehaviour, const traffic::roads::RoadData* roadData);

  [[nodiscard]] const traffic::roads::RoadData* RoadData() const { return roadData; }
  // Tracks another road (or none) and starts over.
  void SetRoadData(const traffic::roads::RoadData* road);

  // Drops the lane cache and the tracked indexes and builds them again.
  void Reset();
  // Every lane's points by lane index, built when missing; empty without a road.
  const std::vector<std::vector<engine::Vector3>>& GetLanePoints();

  [[nodiscard]] int CurrentLane() const { return _currentLane; }
  void SetCurrentLane(int lane) { _currentLane = lane; }
  // The car's start lane and point.
  void SetLaneWaypointIndex(int lane, int index);
  // The lane's tracked index; throws KeyNotFoundError for a lane without one.
  [[nodiscard]] int GetWaypointIndex(int lane) const;
  [[nodiscard]] int GetCurrentWaypointIndex() const { return GetWaypointIndex(_currentLane); }
  // The lane's tracked index, or false when the lane has none.
  [[nodiscard]] bool TryGetWaypointIndex(int lane, int& index) const;

  // waypointOffset along the car's right.
  [[nodiscard]] engine::Vector3 GetLateralOffset() const;
  // The lane's point at its tracked index (held to the lane), plus the lateral offset.
  [[nodiscard]] engine::Vector3 GetLaneWaypointPosition(int lane);
  // The lane's point at the index clamped to the lane, plus the lateral offset.
  [[nodiscard]] engine::Vector3 GetWaypointPosition(int lane, int index);
  // The current lane's point at its tracked index (and the next one), clamped, no offset.
  [[nodiscard]] engine::Vector3 GetCurrentWaypointPosition();
  [[nodiscard]] engine::Vector3 GetNextWaypointPosition();
  [[nodiscard]] engine::Vector3 GetVehiclePosition() const;
  // The point the search starts from: the car, or a point ahead of it with forward prediction.
  [[nodiscard]] engine::Vector3 GetTrackedPosition() const;

  // The lane's tracked point is within 50 m of the car and the point five further on within
  // 50 m of that one.
  [[nodiscard]] bool IsLaneWithinReach(int lane);
  // One step of the nearest-point search on the lane: (index, distance).
  std::pair<int, float> FindWaypointIndex(int lane);
  // Refreshes every lane's index and chooses the current lane.
  void SelectNearestLane();
  // Copies the road's lanes and settles every lane on the car.
  void BuildLaneCache();
  // The per-frame refresh.
  void UpdateWaypointIndices();

  [[nodiscard]] bool IsSynced() const { return isSynced; }
  [[nodiscard]] bool IsMainSteerPath() const;

  IVehiclePathBehaviour* pathBehaviour;
  engine::vehiclekit::VehicleController* vehicleController;
  // Written after each lane choice; read through the operations above.
  engine::Vector3 currentWaypoint{0.0f};
  int currentLaneIndex = 0;
  int currentWaypointIndex = 0;
  const traffic::roads::LaneData* currentLaneData = nullptr;
  // Sideways shift of the followed line along the car's right (a computer driver on a strip).
  float waypointOffset = 0.0f;
  float resyncDistance = 12.0f;

 private:
  [[nodiscard]] const std::vector<engine::Vector3>& Points(int lane);
  [[nodiscard]] bool HasLane(int lane);
  [[nodiscard]] const engine::Object* LogContext() const;

  const traffic::roads::RoadData* roadData;
  std::vector<std::vector<engine::Vector3>> lanePoints;
  bool hasLanePoints = false;
  std::unordered_map<int, int> laneWaypointIndices;
  int _currentLane = 0;
  bool isSynced = false;
  bool _reportedLaneOffRoad = false;  // the per-frame refresh says so once, not every frame
};

}  // namespace core::vehicles
