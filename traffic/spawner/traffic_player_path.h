#pragma once
#include "engine/core/math.h"
#include "traffic/roads/traffic_level_data.h"

namespace traffic::spawner {

// What the spawner reads of the player's path tracking: where the player is, which traffic
// segment it is in on each traffic road, and its waypoint on each lane of those roads.
// The player car's path behaviour answers it.
class ITrafficPlayerPath {
 public:
  virtual ~ITrafficPlayerPath() = default;

  [[nodiscard]] virtual engine::Vector3 PathPosition() const = 0;
  // One segment tracker per traffic road, in road order; the i-th drives road i.
  [[nodiscard]] virtual int TrafficSegmentTrackerCount() const = 0;
  // The road's current segment, else the last one found; none before the first is found.
  [[nodiscard]] virtual const roads::TrafficSegmentData* TrafficSegment(int trafficRoadIndex) const = 0;
  // The player's waypoint on the lane of the traffic road.
  [[nodiscard]] virtual int TrafficWaypointIndex(int trafficRoadIndex, int laneIndex) const = 0;
};

}  // namespace traffic::spawner
