/*
 * Answers distance and position questions about one lane by walking its waypoints and adding up
 * straight segment lengths. No running totals are stored, so a query costs time in proportion to
 * the waypoints it passes, and a change to the list shows in the next call. Input that has no
 * answer is met in different ways: a logged error with a neutral value, an index of -1, an empty
 * optional or an exception. Callers have to know which one applies to the query they use.
 */
#include "traffic/roads/lane_data.h"

#include <cmath>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/serialization/json.h"
#include "engine/text/format.h"

namespace traffic::roads {

using engine::Vector3;

namespace {
constexpr const char* kEmptyLaneMessage = "LaneWaypoints list is null or empty";

// Reads pts[i + 1] without a check, so callers keep i between 0 and size - 2.
float SegmentLength(const std::vector<Vector3>& pts, int i) { return glm::distance(pts[i], pts[i + 1]); }
}  // namespace

float LaneData::GetDistanceToWaypoint(int index) const {
  if (index < 0 || index >= WaypointCount()) {
    engine::Debug::LogError("Waypoint list does not have index: " + std::to_string(index), this);
    return 0.0f;
  }
  float sum = 0.0f;
  for (int i = 0; i < index; ++i) sum += SegmentLength(laneWaypoints, i);
  return sum;
}

Vector3 LaneData::GetClosestWaypoint(const Vector3& position, int& index) const {
  if (laneWaypoints.empty()) throw engine::InvalidOperationError(kEmptyLaneMessage);
  int best = 0;
  float bestDistance = std::numeric_limits<float>::infinity();
  const int n = WaypointCount();
  for (int i = 0; i < n; ++i) {
    const float d = glm::distance(position, laneWaypoints[i]);
    if (d <= bestDistance) {  // equal distances go to the later index
      bestDistance = d;
      best = i;
    }
  }
  index = best;
  return laneWaypoints[best];
}

int LaneData::GetSplineIndexOfWaypoint(int index) const {
  if (index < 0 || index >= WaypointCount()) return -1;
  const int pieces = static_cast<int>(splineIndexes.size());
  for (int k = 0; k < pieces; ++k) {
    // The end is exclusive: with pieces (0,3) and (4,6), waypoint 2 is in piece 0 and waypoint 3
    // in none.
    if (splineIndexes[k].x <= index && index < splineIndexes[k].y) return k;
  }
  return -1;
}

Vector3 LaneData::MoveAlongLane(int startIndex, int& index, float distance, float tolerance) const {
  const int n = WaypointCount();
  if (n < 2) throw engine::InvalidOperationError(kEmptyLaneMessage);
  float e = 0.0f;
  // A negative start has no segment to walk from; it runs out like a start past the end.
  for (int i = startIndex; i >= 0 && i < n - 1; ++i) {
    // e is the path walked up to waypoint i, and m the path up to waypoint i + 1.
    const float m = e + SegmentLength(laneWaypoints, i);
    // Strictly less, so a distance that ends exactly on a waypoint stays in this segment;
    // otherwise the full length of the lane would count as too long.
    if (m < distance) {
      e = m;
      continue;
    }
    const float toStart = distance - e;
    const float toEnd = m - distance;
    // The near end wins only when strictly closer. On a 10 m segment, 5 m in gives 5 and 5, so the
    // far end is taken if the tolerance allows.
    if (toStart <= tolerance && toStart < toEnd) {
      index = i;
      return laneWaypoints[i];
    }
    if (toEnd <= tolerance) {
      index = i + 1;
      return laneWaypoints[i + 1];
    }
    index = -1;
    return Vector3(0.0f);
  }
  engine::Debug::LogError(Name() + " => Distance is too long! TraveledDistance: " + engine::text::ToInvariantString(e),
                          this);
  index = -1;
  return Vector3(0.0f);
}

std::optional<std::vector<int>> LaneData::GetWaypointsInDistanceRange(float from, float to) const {
  std::optional<std::vector<int>> result;
  const int n = WaypointCount();
  float d = 0.0f;
  for (int i = 0; i < n - 1; ++i) {
    const float e = d + SegmentLength(laneWaypoints, i);
    // Both comparisons include equality, so a range that only touches a waypoint takes the
    // segments on both sides of it.
    if (to >= d && from <= e) {
      if (!result) result.emplace();
      result->push_back(i);
    }
    // Path length never shrinks along the lane, so once a segment ends past the range no later one
    // can overlap it.
    if (e > to) break;
    d = e;
  }
  return result;
}

float LaneData::GetDistanceBetweenWaypoints(int a, int b) const {
  const int n = WaypointCount();
  if (a < 0 || a >= n || b < 0 || b >= n) throw engine::ArgumentError("index out of range!");
  if (a == b) return 0.0f;
  const int lo = std::min(a, b);
  const int hi = std::max(a, b);
  float sum = 0.0f;
  for (int i = lo; i < hi; ++i) sum += SegmentLength(laneWaypoints, i);
  return sum;
}

void LaneData::Validate() const {
  if (laneWaypoints.size() < 2) {
    throw engine::serialization::SerializationError(std::string(kEmptyLaneMessage) + " (lane '" + Name() + "')");
  }
}

LaneData::~LaneData() = default;

}  // namespace traffic::roads
