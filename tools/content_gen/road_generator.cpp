/*
 * Turns a map layout into road data: a sampled centre line, lanes of waypoints, named roads and a
 * triangle mesh. BuildCenterline adds curvature up into a heading and the heading into a position.
 * BuildRoads shifts that line sideways into lanes, and BuildRoadSurface shifts it out to the two
 * road edges. Both start from a centre line built from the same layout, so lanes and surface line
 * up. Waypoints and vertices are rounded to millimetres as the last step.
 */
#include "tools/content_gen/road_generator.h"

#include <cmath>

namespace tools::content_gen {

using engine::Vector2Int;
using engine::Vector3;
using traffic::roads::LaneData;
using traffic::roads::LaneDirection;
using traffic::roads::RoadData;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kWaypointsPerPiece = 250;

// Holds the shifted points in double precision, so offsetting and resampling add no float rounding
// before Mm.
struct DVec3 {
  double x = 0, y = 0, z = 0;
};

double Curvature(const MapLayout& layout, double s) {
  double k = 0;
  for (const auto& c : layout.curves) {
    // A zero radius counts as no bend, which also keeps the division below from dividing by zero.
    if (s < c.start || s > c.start + c.length || c.radius == 0) continue;
    const double t = (s - c.start) / c.length;
    k += (1.0 - std::cos(2.0 * kPi * t)) * 0.5 / c.radius;
  }
  return k;
}

// Subtracting sin(phase) makes each hill start from 0 at s = 0, whatever its phase.
double Height(const MapLayout& layout, double s) {
  double y = 0;
  for (const auto& h : layout.hills)
    y += h.amplitude * (std::sin(2.0 * kPi * s / h.wavelength + h.phase) - std::sin(h.phase));
  // Fade the hills in so the start area is level.
  const double t = std::clamp(s / layout.flatStart, 0.0, 1.0);
  // Smoothstep: with flatStart 300, s = 150 gives t = 0.5 and half the height. Its slope is 0 at
  // both ends, so the fade adds no kink.
  return y * t * t * (3.0 - 2.0 * t);
}

// Millimetre grid: the same text on every machine and short numbers in the files.
float Mm(double v) { return static_cast<float>(std::round(v * 1000.0) / 1000.0); }

}  // namespace

std::vector<MapLayout> DefaultMaps() {
  MapLayout coast;
  coast.name = "CoastalHighway";
  coast.displayName = "Coastal Highway";
  coast.length = 6600;
  // Start, length and radius of each bend. The bends don't overlap and none begins before
  // flatStart, so each reaches its own peak curvature.
  coast.curves = {{300, 600, 600},  {1100, 700, -500}, {2000, 500, 450}, {2700, 800, -700},
                  {3700, 600, 400}, {4500, 700, -550}, {5400, 500, 600}};
  coast.hills = {{6, 1400, 0}, {2, 600, 1.0}};

  MapLayout canyon;
  canyon.name = "DesertCanyon";
  canyon.displayName = "Desert Canyon";
  canyon.length = 6800;
  canyon.curves = {{400, 500, -400},  {1000, 400, 350}, {1600, 800, -600}, {2600, 500, 380},
                   {3300, 600, -450}, {4100, 700, 500}, {5000, 500, -420}, {5700, 400, 400}};
  canyon.hills = {{9, 1800, 0.5}, {2, 700, 2.0}};
  return {coast, canyon};
}

Centerline BuildCenterline(const MapLayout& layout) {
  Centerline line;
  const double ds = line.spacing;
  // The extra one counts the sample at s = 0: 6600 m at 0.25 m spacing gives 26401 points.
  const int n = static_cast<int>(std::floor(layout.length / ds)) + 1;
  line.points.reserve(static_cast<std::size_t>(n));
  line.rights.reserve(static_cast<std::size_t>(n));
  double heading = 0;  // 0 faces +z; turning right increases it towards +x
  double x = 0, z = 0;
  for (int i = 0; i < n; ++i) {
    const double s = i * ds;
    // The sample is stored before the step is taken, so the first point is the origin with its
    // right vector along +x.
    line.points.emplace_back(x, Height(layout, s), z);
    // Forward is (sin, cos) of the heading in x and z, so this is the same vector turned a quarter
    // to the right.
    line.rights.emplace_back(std::cos(heading), 0.0, -std::sin(heading));
    // Trapezoid rule for the heading, the mean heading of the step for the position.
    const double nextHeading = heading + (Curvature(layout, s) + Curvature(layout, s + ds)) * 0.5 * ds;
    const double mid = (heading + nextHeading) * 0.5;
    x += std::sin(mid) * ds;
    z += std::cos(mid) * ds;
    heading = nextHeading;
  }
  return line;
}

// Shifts the centre line sideways, then walks along the result and drops a waypoint at each
// multiple of step. The line needs at least one point, and step must be above zero or the inner
// loop would not end.
std::vector<Vector3> BuildLanePoints(const Centerline& line, double offset, bool reversed, double step) {
  const int n = static_cast<int>(line.points.size());
  std::vector<DVec3> dense(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Only the order is reversed. The offset still counts to the centre line's right, so a
    // backward lane keeps its negative offset.
    const int k = reversed ? n - 1 - i : i;
    const Vector3& p = line.points[static_cast<std::size_t>(k)];
    const Vector3& r = line.rights[static_cast<std::size_t>(k)];
    dense[static_cast<std::size_t>(i)] = {p.x + r.x * offset, p.y, p.z + r.z * offset};
  }
  std::vector<Vector3> out;
  out.push_back(Vector3(Mm(dense[0].x), Mm(dense[0].y), Mm(dense[0].z)));
  double walked = 0;  // path length at dense[i]
  double next = step;
  for (int i = 0; i + 1 < n; ++i) {
    const DVec3& a = dense[static_cast<std::size_t>(i)];
    const DVec3& b = dense[static_cast<std::size_t>(i + 1)];
    const double len = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
    // A loop, since a segment longer than step holds several waypoints. With walked = 1.9, len =
    // 0.25 and next = 2, t is 0.4. Zero-length segments are skipped because t divides by len.
    while (len > 0 && walked + len >= next) {
      const double t = (next - walked) / len;
      out.push_back(Vector3(Mm(a.x + (b.x - a.x) * t), Mm(a.y + (b.y - a.y) * t), Mm(a.z + (b.z - a.z) * t)));
      next += step;
    }
    walked += len;
  }
  return out;
}

// Each piece ends where the next begins, and its second number is one past its last waypoint: 600
// waypoints in pieces of 250 give (0, 250), (250, 500) and (500, 600).
std::vector<Vector2Int> BuildSplinePieces(int waypointCount, int waypointsPerPiece) {
  std::vector<Vector2Int> pieces;
  for (int first = 0; first < waypointCount; first += waypointsPerPiece) {
    pieces.emplace_back(first, std::min(first + waypointsPerPiece, waypointCount));
  }
  return pieces;
}

// With lanes 3.5 m wide the offsets are 1.75, 5.25, -1.75 and -5.25. BuildRoads picks lanes by
// position, so the order must stay.
std::vector<LaneSpec> MainRoadLanes(double w) {
  return {{0.5 * w, LaneDirection::Forward},
          {1.5 * w, LaneDirection::Forward},
          {-0.5 * w, LaneDirection::Backward},
          {-1.5 * w, LaneDirection::Backward}};
}

std::string MainRoadName(const MapLayout& layout) { return layout.name + "_MainRoad"; }

std::string TrafficRoadName(const MapLayout& layout, int index) {
  return layout.name + (index == 0 ? "_TrafficForward" : "_TrafficBackward");
}

// Computes the four lanes once and copies them into the roads, so main and traffic roads share
// identical waypoints.
MapRoads BuildRoads(const MapLayout& layout, double step) {
  const Centerline line = BuildCenterline(layout);
  MapRoads roads;
  roads.mainRoad = std::make_unique<RoadData>();
  roads.mainRoad->SetName(MainRoadName(layout));
  const auto lanes = MainRoadLanes(layout.laneWidth);
  std::vector<std::unique_ptr<LaneData>> built;
  for (const auto& spec : lanes) {
    auto lane = std::make_unique<LaneData>();
    lane->direction = spec.direction;
    lane->laneWaypoints = BuildLanePoints(line, spec.offset, spec.direction == LaneDirection::Backward, step);
    lane->splineIndexes = BuildSplinePieces(lane->WaypointCount(), kWaypointsPerPiece);
    built.push_back(std::move(lane));
  }
  for (std::size_t i = 0; i < built.size(); ++i) {
    auto copy = std::make_unique<LaneData>(*built[i]);
    copy->SetName(roads.mainRoad->Name() + "_Lane" + std::to_string(i));
    roads.mainRoad->AddLane(std::move(copy));
  }
  // The race measures its course along the first lane of one spline piece. It runs on lane 0's
  // line: the path follows the nearest lane and ties go to the lower index, so cars never switch
  // onto it, as they would onto a centre line.
  auto reference = std::make_unique<LaneData>(*built[0]);
  // Replaces the copied pieces with a single one over the whole lane.
  reference->splineIndexes = {Vector2Int(0, reference->WaypointCount())};
  reference->SetName(roads.mainRoad->Name() + "_Reference");
  // Added after the four driving lanes, so that its index is kReferenceLane.
  roads.mainRoad->AddLane(std::move(reference));
  for (int t = 0; t < 2; ++t) {
    auto road = std::make_unique<RoadData>();
    road->SetName(TrafficRoadName(layout, t));
    for (int k = 0; k < 2; ++k) {
      // Road 0 takes lanes 0 and 1, road 1 takes lanes 2 and 3.
      auto copy = std::make_unique<LaneData>(*built[static_cast<std::size_t>(t * 2 + k)]);
      copy->SetName(road->Name() + "_Lane" + std::to_string(k));
      road->AddLane(std::move(copy));
    }
    roads.trafficRoads.push_back(std::move(road));
  }
  return roads;
}

RoadSurface BuildRoadSurface(const MapLayout& layout, double rowStep) {
  const Centerline line = BuildCenterline(layout);
  const double half = 2.0 * layout.laneWidth + kShoulderWidth;
  // Centre line samples per row: 4 / 0.25 = 16. The minimum of 1 keeps the loop below advancing
  // when rowStep is smaller than the spacing.
  const int every = std::max(1, static_cast<int>(std::lround(rowStep / line.spacing)));
  RoadSurface surface;
  const int n = static_cast<int>(line.points.size());
  int rows = 0;
  for (int i = 0; i < n; i += every) {
    const Vector3& c = line.points[static_cast<std::size_t>(i)];
    const Vector3& r = line.rights[static_cast<std::size_t>(i)];
    surface.vertices.emplace_back(Mm(c.x - r.x * half), Mm(c.y), Mm(c.z - r.z * half));
    surface.vertices.emplace_back(Mm(c.x + r.x * half), Mm(c.y), Mm(c.z + r.z * half));
    ++rows;
  }
  for (int row = 0; row + 1 < rows; ++row) {
    // Vertices come in left and right pairs, so row 0 gives the triangles (0, 2, 1) and (1, 2, 3).
    const int l0 = 2 * row, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
    surface.indices.insert(surface.indices.end(), {l0, l1, r0, r0, l1, r1});
  }
  return surface;
}

}  // namespace tools::content_gen
