#pragma once
#include <limits>
#include <optional>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "traffic/roads/lane_direction.h"

namespace traffic::roads {

class RoadData;

// One baked lane: world-space waypoints in driving order, cut into spline pieces.
// Read-only at run time; every query is a linear scan without allocation.
class LaneData : public engine::assets::DataAsset {
 public:
  static constexpr float UnlimitedTolerance = std::numeric_limits<float>::max();

  // Defined beside the type registration, so that any use of the class links it.
  ~LaneData() override;

  // The road this lane belongs to (set by the road when it is loaded or built).
  RoadData* mainRoadData = nullptr;
  LaneDirection direction = LaneDirection::Forward;
  // Segment i joins waypoints i and i + 1.
  std::vector<engine::Vector3> laneWaypoints;
  // One (first, end exclusive) waypoint range per spline piece, in piece order.
  std::vector<engine::Vector2Int> splineIndexes;

  template <class V>
  void VisitFields(V& v) {
    v("direction", direction);
    v("laneWaypoints", laneWaypoints);
    v("splineIndexes", splineIndexes);
  }

  [[nodiscard]] int WaypointCount() const { return static_cast<int>(laneWaypoints.size()); }

  // Path length from waypoint 0 to the index; logs and gives 0 for an index outside the lane.
  [[nodiscard]] float GetDistanceToWaypoint(int index) const;
  // The nearest waypoint (ties go to the later index). Throws on a lane without waypoints.
  engine::Vector3 GetClosestWaypoint(const engine::Vector3& position, int& index) const;
  // The spline piece holding the waypoint, or -1 (outside the lane or in a gap between pieces).
  [[nodiscard]] int GetSplineIndexOfWaypoint(int index) const;
  // The waypoint `distance` metres of path after startIndex, snapped to a segment end within
  // tolerance; index -1 and the zero vector when no end is close enough or the lane runs out.
  engine::Vector3 MoveAlongLane(int startIndex, int& index, float distance, float tolerance) const;
  engine::Vector3 MoveAlongLane(int startIndex, int& index, float distance) const {
    return MoveAlongLane(startIndex, index, distance, UnlimitedTolerance);
  }
  engine::Vector3 MoveAlongLane(int& index, float distance, float tolerance) const {
    return MoveAlongLane(0, index, distance, tolerance);
  }
  engine::Vector3 MoveAlongLane(int& index, float distance) const {
    return MoveAlongLane(0, index, distance, UnlimitedTolerance);
  }
  // Start indexes of the segments overlapping [from, to] of path from waypoint 0; none when
  // nothing overlaps.
  [[nodiscard]] std::optional<std::vector<int>> GetWaypointsInDistanceRange(float from, float to) const;
  // Path length between two waypoints, symmetric. Throws for an index outside the lane.
  [[nodiscard]] float GetDistanceBetweenWaypoints(int a, int b) const;

  // Throws (with "LaneWaypoints list is null or empty") when the lane cannot answer queries;
  // roads call it when they load so bad content fails there rather than in a frame.
  void Validate() const;
};

}  // namespace traffic::roads

ENGINE_TYPE_NAME(traffic::roads::LaneData, "Traffic.Roads.LaneData");
