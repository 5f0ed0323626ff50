#pragma once
#include <chrono>

namespace engine {

// How many jobs the worker threads hold (SwitchToThreadPool): queued, or running until they
// leave the worker.
[[nodiscard]] int BackgroundJobsInFlight();
// Blocks the calling thread until the workers hold no job, at most `limit` of real time; true
// when they are idle. A loop that runs game frames faster than real time calls it before each
// frame, so that work on the workers never sees more game time pass than real time.
bool WaitForBackgroundJobs(std::chrono::nanoseconds limit);

}  // namespace engine
