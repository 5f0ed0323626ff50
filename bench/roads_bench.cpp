// Closest-waypoint queries on a 6 km lane of the generated content: a full scan of the lane
// (LaneData::GetClosestWaypoint) against a walk from the index found the frame before, as the
// per-car path trackers do. Queries follow a car driving along the lane, 0.5 m a query
// (about 110 km/h at 60 frames a second), 1.2 m off the lane's line.
#include <benchmark/benchmark.h>

#include <vector>

#include "tools/content_gen/road_generator.h"
#include "traffic/roads/lane_data.h"

namespace {

using engine::Vector3;
using traffic::roads::LaneData;

struct Fixture {
  std::unique_ptr<traffic::roads::RoadData> road;
  std::vector<Vector3> queries;
  std::vector<int> nearest;  // the full scan's answers

  Fixture() {
    auto maps = tools::content_gen::DefaultMaps();
    road = tools::content_gen::BuildRoads(maps.front(), 2.0).mainRoad;
    const LaneData& lane = road->lanes[0];
    for (int i = 0; i + 1 < lane.WaypointCount(); ++i) {
      const Vector3 a = lane.laneWaypoints[i];
      const Vector3 b = lane.laneWaypoints[i + 1];
      const Vector3 side = glm::normalize(glm::cross(b - a, Vector3(0, 1, 0))) * 1.2f;
      for (float t : {0.0f, 0.3f, 0.6f, 0.9f}) queries.push_back(a + (b - a) * t + side);
    }
    for (const Vector3& q : queries) {
      int index = 0;
      lane.GetClosestWaypoint(q, index);
      nearest.push_back(index);
    }
  }
};

const Fixture& Data() {
  static const Fixture f;
  return f;
}

// One step of the tracker's search: move to a neighbour while it is nearer.
int WalkFrom(const std::vector<Vector3>& pts, int index, const Vector3& p) {
  const int n = static_cast<int>(pts.size());
  float d = glm::distance(p, pts[index]);
  for (;;) {
    const float dn = index + 1 < n ? glm::distance(p, pts[index + 1]) : INFINITY;
    const float dp = index > 0 ? glm::distance(p, pts[index - 1]) : INFINITY;
    if (dn < d && dn <= dp) {
      ++index;
      d = dn;
    } else if (dp < d) {
      --index;
      d = dp;
    } else {
      return index;
    }
  }
}

void BM_ClosestWaypointFullScan(benchmark::State& state) {
  const Fixture& f = Data();
  const LaneData& lane = f.road->lanes[0];
  std::size_t q = 0;
  for (auto _ : state) {
    int index = 0;
    benchmark::DoNotOptimize(lane.GetClosestWaypoint(f.queries[q], index));
    q = (q + 1) % f.queries.size();
  }
  state.counters["waypoints"] = lane.WaypointCount();
  state.counters["queries/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClosestWaypointFullScan)->Unit(benchmark::kMicrosecond);

void BM_ClosestWaypointCachedWalk(benchmark::State& state) {
  const Fixture& f = Data();
  const LaneData& lane = f.road->lanes[0];
  std::size_t q = 0;
  int index = 0;
  long long misses = 0;
  for (auto _ : state) {
    index = WalkFrom(lane.laneWaypoints, index, f.queries[q]);
    benchmark::DoNotOptimize(index);
    misses += index != f.nearest[q];
    if (++q == f.queries.size()) {
      q = 0;
      index = 0;  // back at the start of the lane, as a new race would begin
    }
  }
  state.counters["waypoints"] = lane.WaypointCount();
  // Answers that differ from the full scan's (0: the walk is exact on a driven path).
  state.counters["differs"] = static_cast<double>(misses);
  state.counters["queries/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClosestWaypointCachedWalk)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
