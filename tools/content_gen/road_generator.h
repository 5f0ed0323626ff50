#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "traffic/roads/road_data.h"

namespace tools::content_gen {

// A bend of the centre line: curvature rises and falls smoothly (a raised cosine) over
// `length` metres from `start`, peaking at 1 / radius. A positive radius turns right.
struct CurveSpec {
  double start = 0;
  double length = 0;
  double radius = 0;
};

// A rolling hill: amplitude × sin(2π s / wavelength + phase), faded in over the level start.
struct HillSpec {
  double amplitude = 0;
  double wavelength = 1;
  double phase = 0;
};

// Everything that shapes one map's main road.
struct MapLayout {
  std::string name;         // asset names and addresses: "CoastalHighway"
  std::string displayName;  // "Coastal Highway"
  double length = 6600;     // centre line, metres
  double laneWidth = 3.5;
  double flatStart = 300;  // straight and level run-in where races start
  std::vector<CurveSpec> curves;
  std::vector<HillSpec> hills;
};

// The two maps of the first content set.
std::vector<MapLayout> DefaultMaps();

// The centre line sampled densely: position and unit right vector (in the ground plane).
struct Centerline {
  std::vector<engine::Vector3> points;  // double-computed, stored as floats
  std::vector<engine::Vector3> rights;
  double spacing = 0.25;
};
Centerline BuildCenterline(const MapLayout& layout);

// Waypoints of the line `offset` metres to the right of the centre line, every `step` metres
// of 3D path (the last waypoint is the last whole step), in driving order.
std::vector<engine::Vector3> BuildLanePoints(const Centerline& centerline, double offset, bool reversed, double step);

// Spline pieces of `waypointsPerPiece` waypoints, covering the lane without gaps.
std::vector<engine::Vector2Int> BuildSplinePieces(int waypointCount, int waypointsPerPiece);

// Lateral offsets (metres right of the centre line) and directions of the main road's lanes:
// 0 and 1 drive forward (inner, outer), 2 and 3 backward (inner, outer), so lane 0 is always
// a lane in the race's own direction.
struct LaneSpec {
  double offset;
  traffic::roads::LaneDirection direction;
};
std::vector<LaneSpec> MainRoadLanes(double laneWidth);

// Index of the main road's reference lane: lane 0's line in one spline piece, after the four
// driving lanes.
inline constexpr int kReferenceLane = 4;

struct MapRoads {
  std::unique_ptr<traffic::roads::RoadData> mainRoad;  // the four lanes, then the reference lane
  // One per carriageway: the forward lanes, then the backward lanes of the main road.
  std::vector<std::unique_ptr<traffic::roads::RoadData>> trafficRoads;
};
MapRoads BuildRoads(const MapLayout& layout, double step);

// Asset names.
std::string MainRoadName(const MapLayout& layout);
std::string TrafficRoadName(const MapLayout& layout, int index);

}  // namespace tools::content_gen

namespace tools::content_gen {

// The drivable surface of a map's main road: a strip over all four lanes and a shoulder on
// each side, following the centre line's curves and hills, a row of vertices every `rowStep`
// metres. Triangles wind clockwise seen from above (their front faces up).
struct RoadSurface {
  std::vector<engine::Vector3> vertices;
  std::vector<int> indices;
};
inline constexpr double kShoulderWidth = 1.5;
RoadSurface BuildRoadSurface(const MapLayout& layout, double rowStep = 4.0);

}  // namespace tools::content_gen
