#pragma once
#include "core/vehicles/vehicle_path_behaviour_interface.h"
#include "traffic/roads/traffic_level_data.h"

namespace core::vehicles {

// Which segment of one traffic road the player's car is in, refreshed every frame from the
// car's main path (its current lane and point). The traffic spawner fills each lane of the road
// to the density of that segment. Owned by the player's path behaviour.
class RuntimeTrafficSegmentData {
 public:
  // Succeeds when the level has traffic data with a road at the index whose road reference has
  // a valid address and which has segments, and the behaviour has its main path; otherwise logs
  // "RuntimeTrafficSegmentData not initiliazed" and gives false.
  bool Initialize(int trafficRoadIndex, const traffic::roads::TrafficSystemLevelData* trafficSystemLevelData,
                  IVehiclePathBehaviour* pathBehaviour);
  // Finds the segment holding the player's current point on the current lane.
  void Refresh();
  // The current segment, else the last one found; none before the first is found.
  [[nodiscard]] const traffic::roads::TrafficSegmentData* GetSegment() const {
    return currentSegment ? currentSegment : lastFoundedSegment;
  }

  int trafficRoadLevelDataIndex = -1;
  const traffic::roads::TrafficRoadLevelData* trafficRoadLevelData = nullptr;
  IVehiclePathBehaviour* pathBehaviour = nullptr;
  int lastFoundedSegmentIndex = -1;
  const traffic::roads::TrafficSegmentData* lastFoundedSegment = nullptr;
  int currentSegmentIndex = -1;
  const traffic::roads::TrafficSegmentData* currentSegment = nullptr;

 private:
  bool _reportedMissingLane = false;
};

}  // namespace core::vehicles
