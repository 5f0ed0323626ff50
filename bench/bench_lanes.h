#pragma once
// A straight lane along +z with a waypoint every 2 m, as one spline piece.
#include <memory>

#include "traffic/roads/lane_data.h"

namespace bench {

inline std::unique_ptr<traffic::roads::LaneData> StraightLane(float x, int count) {
  auto lane = std::make_unique<traffic::roads::LaneData>();
  lane->direction = traffic::roads::LaneDirection::Forward;
  for (int i = 0; i < count; ++i) lane->laneWaypoints.emplace_back(x, 0.0f, 2.0f * i);
  lane->splineIndexes.emplace_back(0, count);
  return lane;
}

}  // namespace bench
