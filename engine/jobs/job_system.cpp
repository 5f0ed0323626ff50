/*
 * Splits a range of slots into sub-ranges for oneTBB, either blocking the caller or inside a task
 * group that is waited for later. The blocking path first decides between the calling thread and
 * the workers; the deferred path goes straight to the workers and leaves that decision to its
 * caller.
 */
#include "engine/jobs/job_system.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <atomic>

namespace engine::jobs {
namespace {
std::atomic<JobMode> g_mode{JobMode::Auto};
std::atomic<std::size_t> g_threshold{4096};

void RunOnWorkers(std::size_t length, std::size_t innerBatch, detail::RangeFn fn, void* context) {
  // blocked_range needs a grain of at least 1, so an innerBatch of 0 becomes 1.
  const std::size_t grain = std::max<std::size_t>(innerBatch, 1);
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, length, grain),
                    [fn, context](const tbb::blocked_range<std::size_t>& r) { fn(context, r.begin(), r.end()); });
}
}  // namespace

void JobSystem::SetMode(JobMode mode) { g_mode.store(mode); }
JobMode JobSystem::Mode() { return g_mode.load(); }
void JobSystem::SetParallelThreshold(std::size_t slots) { g_threshold.store(slots); }
std::size_t JobSystem::ParallelThreshold() { return g_threshold.load(); }
int JobSystem::WorkerCount() { return tbb::info::default_concurrency(); }

bool JobSystem::RunsParallel(std::size_t length, JobMode mode) {
  switch (mode) {
    case JobMode::Serial: return false;
    case JobMode::Parallel: return length > 1;
    case JobMode::Auto: break;
  }
  // At the default threshold 4095 slots stay inline and 4096 go parallel; a single slot stays
  // inline even if the threshold is 0.
  return length > 1 && length >= ParallelThreshold();
}

namespace detail {

class PendingJob {
 public:
  tbb::task_group group;
};

void RunRanges(std::size_t length, std::size_t innerBatch, JobMode mode, RangeFn fn, void* context) {
  if (length == 0) return;
  if (!JobSystem::RunsParallel(length, mode)) {
    fn(context, 0, length);
    return;
  }
  RunOnWorkers(length, innerBatch, fn, context);
}

PendingJobPtr StartRanges(std::size_t length, std::size_t innerBatch, RangeFn fn, void* context) {
  PendingJobPtr job(new PendingJob());
  // Captured by value because this function returns while the task may still be running; what
  // context points to must outlive the job.
  job->group.run([=] { RunOnWorkers(length, innerBatch, fn, context); });
  return job;
}

void Wait(PendingJob& job) { job.group.wait(); }

void Release(PendingJob* job) {
  if (!job) return;
  // A job must never run past its owner: wait before freeing (exceptions were reported by Wait
  // or are dropped here with the handle).
  try {
    // A task_group must be waited for before it is destroyed; after an earlier Wait this returns
    // at once.
    job->group.wait();
  } catch (...) {
  }
  delete job;
}

}  // namespace detail
}  // namespace engine::jobs
