/*
 * Tracks which segment of one traffic road holds the car's current waypoint. Initialize checks the
 * level data and the behaviour before it stores anything, and until it has succeeded Refresh
 * returns at once. Refresh then reads lane and waypoint from the main path and scans the segments
 * in order. The stored pointers refer into the level data, which must therefore outlive this
 * object and keep its segments in place.
 */
#include "core/vehicles/runtime_traffic_segment_data.h"

#include <string>

#include "core/vehicles/vehicle_path_runtime_data.h"
#include "engine/core/log.h"

namespace core::vehicles {

bool RuntimeTrafficSegmentData::Initialize(int trafficRoadIndex,
                                           const traffic::roads::TrafficSystemLevelData* trafficSystemLevelData,
                                           IVehiclePathBehaviour* behaviour) {
  const traffic::roads::TrafficRoadLevelData* road = nullptr;
  if (trafficSystemLevelData && trafficRoadIndex >= 0 &&
      trafficRoadIndex < static_cast<int>(trafficSystemLevelData->trafficRoads.size())) {
    const auto& entry = trafficSystemLevelData->trafficRoads[static_cast<std::size_t>(trafficRoadIndex)];
    if (entry) road = &*entry;
  }
  const bool ok = behaviour && behaviour->MainSteerPathData() && road &&
                  road->trafficRoadDataField.roadData.RuntimeKeyIsValid() && !road->segments.empty();
  if (!ok) {
    engine::Debug::Log("RuntimeTrafficSegmentData not initiliazed", behaviour ? behaviour->PathLogContext() : nullptr);
    return false;
  }
  // Assigned only after every check has passed, so a failed call leaves the fields as they were.
  pathBehaviour = behaviour;
  trafficRoadLevelDataIndex = trafficRoadIndex;
  trafficRoadLevelData = road;
  return true;
}

void RuntimeTrafficSegmentData::Refresh() {
  if (!pathBehaviour || !trafficRoadLevelData) return;
  const VehiclePathRuntimeData* path = pathBehaviour->MainSteerPathData();
  if (!path) return;
  const int lane = path->CurrentLane();
  int waypoint = 0;
  // Without a waypoint the previous result stays, whereas a waypoint outside the ranges clears the
  // current segment below.
  if (!path->TryGetWaypointIndex(lane, waypoint)) return;

  const auto& segments = trafficRoadLevelData->segments;
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    const auto& props = segments[static_cast<std::size_t>(i)].laneProperties;
    // Content must give every segment an entry per lane; one without is skipped, said once.
    if (lane < 0 || lane >= static_cast<int>(props.size())) {
      if (!_reportedMissingLane) {
        engine::Debug::LogError("RuntimeTrafficSegmentData: segment " + std::to_string(i) + " of traffic road " +
                                    std::to_string(trafficRoadLevelDataIndex) + " has no entry for lane " +
                                    std::to_string(lane) + " (the level needs one per lane of the main road)",
                                pathBehaviour->PathLogContext());
        _reportedMissingLane = true;
      }
      continue;
    }
    const auto& entry = props[static_cast<std::size_t>(lane)];
    // The end is exclusive: with ranges 0 to 100 and 100 to 250, waypoint 100 matches only the
    // second.
    if (entry.startWaypointIndex <= waypoint && waypoint < entry.endWaypointIndex) {
      currentSegment = &segments[static_cast<std::size_t>(i)];
      currentSegmentIndex = i;
      lastFoundedSegment = currentSegment;
      lastFoundedSegmentIndex = i;
      return;
    }
  }
  // Only the current pair is cleared; the last found pair stays, and GetSegment falls back to it.
  currentSegment = nullptr;
  currentSegmentIndex = -1;
}

}  // namespace core::vehicles
