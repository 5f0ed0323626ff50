/*
 * Checks that serial and parallel runs agree exactly, that slots run once, that small jobs stay on
 * the caller, and that handles and exceptions behave as promised, along with the life cycle of
 * NativeArray. The tests pass the mode explicitly, so the process-wide mode plays no part, but the
 * small Auto jobs rely on the threshold being above their length.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/core/math.h"
#include "engine/jobs/job_system.h"
#include "engine/jobs/native_array.h"

namespace engine::jobs {
namespace {

// A movement kernel shaped like the traffic job: aim at the next point, accelerate, integrate.
struct MoveJob {
  // Raw pointers into arrays owned elsewhere; the owner must outlive any run of the job.
  const Vector3* targets;
  Vector3* positions;
  float* speeds;
  float dt;
  void Execute(std::size_t i) {
    Vector3 d = targets[i] - positions[i];
    float len = glm::length(d);
    // A slot already at its target has no direction, so it takes +Z instead of dividing by a
    // length near zero.
    Vector3 dir = len > 1e-5f ? d / len : Vector3(0, 0, 1);
    // With dt 0.02 a step adds 0.1, so 20 steps from rest reach about 2, well under the cap of 30.
    speeds[i] = std::min(speeds[i] + 5.0f * dt, 30.0f);
    positions[i] += dir * speeds[i] * dt;
  }
};

struct Slots {
  explicit Slots(std::size_t n) : targets(n), positions(n), speeds(n) {
    for (std::size_t i = 0; i < n; ++i) {
      // The remainders give neighbouring slots different headings, so a result written to the
      // wrong slot would show up in the comparison.
      targets[i] = Vector3(float(i % 97), 0.0f, 1000.0f + float(i));
      positions[i] = Vector3(0.0f, 0.0f, float(i % 13));
    }
  }
  MoveJob Job() { return {targets.Data(), positions.Data(), speeds.Data(), 0.02f}; }
  NativeArray<Vector3> targets, positions;
  NativeArray<float> speeds;
};

TEST(JobsTest, ParallelRunGivesTheSerialResult) {
  const std::size_t n = 10000;
  Slots serial(n), parallel(n);
  for (int step = 0; step < 20; ++step) {
    MoveJob a = serial.Job();
    // Each step is completed before the next is scheduled, since the next one reads the positions
    // and speeds this one writes.
    ScheduleParallelFor(a, n, 8, JobMode::Serial).Complete();
    MoveJob b = parallel.Job();
    ScheduleParallelFor(b, n, 8, JobMode::Parallel).Complete();
  }
  for (std::size_t i = 0; i < n; ++i) {
    // Exact float equality is fair here: a slot's result depends on its own entries alone, not on
    // which thread ran it or when.
    ASSERT_EQ(serial.positions[i], parallel.positions[i]) << "slot " << i;
    ASSERT_EQ(serial.speeds[i], parallel.speeds[i]) << "slot " << i;
  }
}

TEST(JobsTest, EverySlotRunsExactlyOnceInEveryMode) {
  for (JobMode mode : {JobMode::Serial, JobMode::Parallel, JobMode::Auto}) {
    // Covers an empty range, a single slot, fewer slots than the batch of 8, and lengths on both
    // sides of the default threshold of 4096.
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{100}, std::size_t{5003}}) {
      NativeArray<int> hits(n);
      ParallelFor(
          n, 8, [&](std::size_t i) { hits.Data()[i] += 1; }, mode);
      for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(hits[i], 1) << "slot " << i << " of " << n;
    }
  }
}

TEST(JobsTest, AutoRunsSmallJobsInlineAndLargeOnesOnWorkers) {
  const auto caller = std::this_thread::get_id();
  std::mutex m;
  std::set<std::thread::id> threads;
  auto record = [&](std::size_t) {
    // The body may be called from several threads at once, and std::set is not made for concurrent
    // inserts.
    std::lock_guard lock(m);
    threads.insert(std::this_thread::get_id());
  };
  ParallelFor(100, 8, record, JobMode::Auto);
  EXPECT_EQ(threads, std::set<std::thread::id>{caller});
  EXPECT_FALSE(JobSystem::RunsParallel(100, JobMode::Auto));
  EXPECT_TRUE(JobSystem::RunsParallel(JobSystem::ParallelThreshold(), JobMode::Auto));
  // 1 << 20 is 1048576 slots, far above the default threshold, yet Serial still wins.
  EXPECT_FALSE(JobSystem::RunsParallel(1 << 20, JobMode::Serial));
}

TEST(JobsTest, InlineScheduleIsCompleteAtOnce) {
  Slots s(10);
  MoveJob job = s.Job();
  JobHandle h = ScheduleParallelFor(job, 10, 8, JobMode::Auto);
  EXPECT_TRUE(h.IsCompleted());
  EXPECT_GT(s.speeds[0], 0.0f);
}

TEST(JobsTest, AHandleThatGoesAwayCompletesItsJob) {
  const std::size_t n = 20000;
  NativeArray<int> hits(n);
  struct Count {
    int* hits;
    void Execute(std::size_t i) { hits[i] = 1; }
  } job{hits.Data()};
  {
    // The handle is left without Complete(), so its destructor at the closing brace has to wait
    // for the 20000 slots before hits is read.
    JobHandle h = ScheduleParallelFor(job, n, 8, JobMode::Parallel);
    (void)h;
  }
  for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(hits[i], 1);
}

TEST(JobsTest, AFailingBodyReachesTheCaller) {
  auto fail = [](std::size_t i) {
    if (i == 4242) throw std::runtime_error("slot failed");
  };
  EXPECT_THROW(ParallelFor(10000, 8, fail, JobMode::Parallel), std::runtime_error);
  EXPECT_THROW(ParallelFor(10000, 8, fail, JobMode::Serial), std::runtime_error);
}

TEST(NativeArrayTest, StartsZeroFilledAndIsDisposedOnce) {
  NativeArray<Vector3> a;
  EXPECT_FALSE(a.IsCreated());
  a.Allocate(64);
  ASSERT_TRUE(a.IsCreated());
  EXPECT_EQ(a.Length(), 64u);
  for (std::size_t i = 0; i < a.Length(); ++i) EXPECT_EQ(a[i], Vector3(0));
  EXPECT_THROW(a.Allocate(8), InvalidOperationError);
  // 64 is one past the last valid index, 63.
  EXPECT_THROW((void)a[64], ArgumentError);
  a.Dispose();
  EXPECT_FALSE(a.IsCreated());
  EXPECT_EQ(a.Length(), 0u);
  a.Allocate(3);  // a disposed array may be made again
  EXPECT_EQ(a.Length(), 3u);
}

}  // namespace
}  // namespace engine::jobs
