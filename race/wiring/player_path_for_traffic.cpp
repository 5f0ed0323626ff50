/*
 * Answers the traffic spawner's questions about the player's car from its path behaviour. Each
 * query fetches the behaviour afresh through the Ref and falls back to a zero position, null or -1
 * when it is gone.
 */
#include "race/wiring/player_path_for_traffic.h"

#include "core/vehicles/runtime_traffic_segment_data.h"
#include "core/vehicles/vehicle_path_runtime_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "vehicle/behaviours/vehicle_path_behaviour.h"

namespace race::wiring {

PlayerPathForTraffic::PlayerPathForTraffic(vehicle::behaviours::VehiclePathBehaviour* path,
                                           std::vector<const traffic::roads::RoadData*> roads)
    : _path(path), _roads(std::move(roads)) {}

engine::Vector3 PlayerPathForTraffic::PathPosition() const {
  const auto* path = _path.Get();
  return path ? path->GetGameObject()->GetTransform()->Position() : engine::Vector3(0);
}

const traffic::roads::TrafficSegmentData* PlayerPathForTraffic::TrafficSegment(int trafficRoadIndex) const {
  const auto* path = _path.Get();
  if (!path || !path->trafficSegmentData) return nullptr;
  // Entries may be null, and their place says nothing about the road: if road 0 failed to load,
  // the first entry may belong to road 1.
  for (const auto& segment : *path->trafficSegmentData)
    if (segment && segment->trafficRoadLevelDataIndex == trafficRoadIndex) return segment->GetSegment();
  return nullptr;
}

int PlayerPathForTraffic::TrafficWaypointIndex(int trafficRoadIndex, int laneIndex) const {
  const auto* path = _path.Get();
  if (!path || !path->trafficPathsData || trafficRoadIndex < 0 || trafficRoadIndex >= static_cast<int>(_roads.size()))
    return -1;
  const traffic::roads::RoadData* road = _roads[static_cast<std::size_t>(trafficRoadIndex)];
  if (!road) return -1;
  for (const auto& tracker : *path->trafficPathsData) {
    int index = -1;
    // The first tracker with this road decides: if it has no waypoint for the lane, the answer is
    // -1 and no further tracker is tried.
    if (tracker && tracker->RoadData() == road) return tracker->TryGetWaypointIndex(laneIndex, index) ? index : -1;
  }
  return -1;
}

}  // namespace race::wiring
