// The parallel-for against its serial run on a traffic-like movement kernel.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/math.h"
#include "engine/jobs/job_system.h"
#include "engine/jobs/native_array.h"

namespace {
using namespace engine;
using namespace engine::jobs;

// One traffic slot: aim at the next waypoint, accelerate or brake, integrate.
struct MoveJob {
  // The pointers borrow the arrays of a Slots object, which must outlive the job.
  const Vector3* waypoints;
  const int* waypointIndex;
  Vector3* positions;
  Vector3* forwards;
  float* speeds;
  const float* maxSpeeds;
  const float* throttle;
  float dt;
  // Writes only element i of positions, forwards and speeds, and reads no other slot's state, so
  // slots can run in any order or at the same time.
  void Execute(std::size_t i) {
    const Vector3 next = waypoints[waypointIndex[i] + 1];
    const Vector3 cur = waypoints[waypointIndex[i]];
    // Height is measured from the current waypoint, not from the position, so the slope follows
    // the lane segment while x and z steer from where the slot is.
    Vector3 aim(next.x - positions[i].x, next.y - cur.y, next.z - positions[i].z);
    const float len = std::sqrt(glm::dot(aim, aim));
    // Keeps the old heading when the target is practically reached, avoiding a division by zero.
    const Vector3 dir = len > 1e-5f ? aim / len : forwards[i];
    // With dt 0.02, full throttle adds 0.1 per run and no throttle takes off 0.6.
    float s = speeds[i] + (throttle[i] > 0 ? throttle[i] * 5.0f * dt : -30.0f * dt);
    // NaN is tested first because std::clamp would return it unchanged.
    s = std::isnan(s) ? maxSpeeds[i] : std::clamp(s, 0.0f, maxSpeeds[i]);
    speeds[i] = s;
    positions[i] += dir * s * dt;
    forwards[i] = dir;
  }
};

struct Slots {
  explicit Slots(std::size_t n)
      : waypoints(n + 2), index(n), positions(n), forwards(n), speeds(n), maxSpeeds(n), throttle(n) {
    // The last slot reads waypoint (n - 1) + 1 = n, which n + 2 waypoints cover.
    for (std::size_t i = 0; i < n + 2; ++i) waypoints[i] = Vector3(float(i % 7), 0.1f * float(i % 3), float(i) * 10.0f);
    for (std::size_t i = 0; i < n; ++i) {
      index[i] = int(i);
      positions[i] = waypoints[i];
      maxSpeeds[i] = 25.0f;
      // Slots 0, 5, 10 and so on brake while the others accelerate, so both branches are measured.
      throttle[i] = (i % 5) ? 1.0f : 0.0f;
    }
  }
  MoveJob Job() {
    // Aggregate initialization: the order must follow MoveJob's fields.
    return {waypoints.Data(), index.Data(),     positions.Data(), forwards.Data(),
            speeds.Data(),    maxSpeeds.Data(), throttle.Data(),  0.02f};
  }
  NativeArray<Vector3> waypoints;
  NativeArray<int> index;
  NativeArray<Vector3> positions, forwards;
  NativeArray<float> speeds, maxSpeeds, throttle;
};

void Run(benchmark::State& state, JobMode mode) {
  const auto n = static_cast<std::size_t>(state.range(0));
  Slots slots(n);
  MoveJob job = slots.Job();
  for (auto _ : state) {
    // Completing here keeps two runs from overlapping on the same arrays. Positions and speeds
    // carry over into the next iteration.
    ScheduleParallelFor(job, n, 8, mode).Complete();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
  state.counters["workers"] = JobSystem::WorkerCount();
}

void BM_MovementJobSerial(benchmark::State& state) { Run(state, JobMode::Serial); }
void BM_MovementJobParallel(benchmark::State& state) { Run(state, JobMode::Parallel); }
void BM_MovementJobAuto(benchmark::State& state) { Run(state, JobMode::Auto); }

BENCHMARK(BM_MovementJobSerial)->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(BM_MovementJobParallel)->Arg(100)->Arg(10000)->Arg(100000);
BENCHMARK(BM_MovementJobAuto)->Arg(100)->Arg(10000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
