#pragma once
#include <cstddef>
#include <exception>
#include <memory>
#include <utility>

namespace engine::jobs {

// How a parallel-for runs. Auto goes parallel only at or above the parallel threshold, since
// waking the worker threads costs more than a small job (tens of microseconds after an idle
// step, against about ten nanoseconds a slot).
enum class JobMode { Auto, Parallel, Serial };

// Process-wide settings of the job system; main thread only. Tests switch to Serial to run
// every job inline on the calling thread.
class JobSystem {
 public:
  static void SetMode(JobMode mode);
  [[nodiscard]] static JobMode Mode();
  // Slots below which Auto runs a job inline (default 4096).
  static void SetParallelThreshold(std::size_t slots);
  [[nodiscard]] static std::size_t ParallelThreshold();
  // Worker threads available to jobs (the machine's cores).
  [[nodiscard]] static int WorkerCount();
  // Whether a job of this many slots runs on the workers under the given mode.
  [[nodiscard]] static bool RunsParallel(std::size_t length, JobMode mode);
};

namespace detail {
using RangeFn = void (*)(void* context, std::size_t begin, std::size_t end);
class PendingJob;
void Release(PendingJob* job);
struct PendingJobDeleter {
  void operator()(PendingJob* job) const { Release(job); }
};
using PendingJobPtr = std::unique_ptr<PendingJob, PendingJobDeleter>;
// Runs fn over [0, length) in ranges of at least innerBatch slots (the last may be shorter).
void RunRanges(std::size_t length, std::size_t innerBatch, JobMode mode, RangeFn fn, void* context);
// Starts the ranges on the workers; the returned job is waited for by JobHandle.
PendingJobPtr StartRanges(std::size_t length, std::size_t innerBatch, RangeFn fn, void* context);
void Wait(PendingJob& job);
struct HandleAccess;
}  // namespace detail

// Calls body(i) for every slot i in [0, length). Slots are independent: each call may only
// touch its own slot's entries. innerBatch is the least number of slots one worker takes at a
// time. Returns when every slot is done; an exception from the body reaches the caller.
template <class F>
void ParallelFor(std::size_t length, std::size_t innerBatch, F&& body, JobMode mode = JobSystem::Mode()) {
  using Body = std::remove_reference_t<F>;
  detail::RunRanges(
      length, innerBatch, mode,
      [](void* ctx, std::size_t begin, std::size_t end) {
        Body& b = *static_cast<Body*>(ctx);
        for (std::size_t i = begin; i < end; ++i) b(i);
      },
      const_cast<void*>(static_cast<const void*>(&body)));
}

// A scheduled parallel job. Complete() waits for it; a handle that goes away completes its job
// first, so no job outlives the step that scheduled it.
class JobHandle {
 public:
  JobHandle() = default;
  JobHandle(JobHandle&&) noexcept = default;
  JobHandle& operator=(JobHandle&& other) noexcept {
    if (this != &other) {
      CompleteQuietly();
      _job = std::move(other._job);
    }
    return *this;
  }
  JobHandle(const JobHandle&) = delete;
  JobHandle& operator=(const JobHandle&) = delete;
  ~JobHandle() { CompleteQuietly(); }

  // Waits for the job; rethrows an exception raised by its body.
  void Complete() {
    if (!_job) return;
    auto job = std::move(_job);
    detail::Wait(*job);
  }
  [[nodiscard]] bool IsCompleted() const { return _job == nullptr; }

 private:
  friend struct detail::HandleAccess;
  explicit JobHandle(detail::PendingJobPtr job) : _job(std::move(job)) {}
  void CompleteQuietly() noexcept {
    try {
      Complete();
    } catch (...) {
    }
  }
  detail::PendingJobPtr _job;
};

namespace detail {
struct HandleAccess {
  static JobHandle Make(PendingJobPtr job) { return JobHandle(std::move(job)); }
};
}  // namespace detail

// Schedules job.Execute(i) for every slot i in [0, length). The job object must stay alive and
// unchanged until the handle completes. Below the threshold (or in Serial mode) it runs at once
// on the calling thread and the handle is already complete.
template <class Job>
JobHandle ScheduleParallelFor(Job& job, std::size_t length, std::size_t innerBatch, JobMode mode = JobSystem::Mode()) {
  auto fn = [](void* ctx, std::size_t begin, std::size_t end) {
    Job& j = *static_cast<Job*>(ctx);
    for (std::size_t i = begin; i < end; ++i) j.Execute(i);
  };
  if (!JobSystem::RunsParallel(length, mode)) {
    detail::RunRanges(length, innerBatch, JobMode::Serial, fn, &job);
    return JobHandle();
  }
  return detail::HandleAccess::Make(detail::StartRanges(length, innerBatch, fn, &job));
}

}  // namespace engine::jobs
