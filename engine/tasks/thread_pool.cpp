#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/tasks/awaiters.h"
#include "engine/tasks/background_jobs.h"
#include "engine/tasks/task.h"

namespace engine {
namespace {

// The jobs posted to the workers and not yet left them, and a signal when none is left.
class JobCount {
 public:
  void Add() {
    std::lock_guard lock(_mutex);
    ++_count;
  }
  void Done() {
    {
      std::lock_guard lock(_mutex);
      --_count;
    }
    _idle.notify_all();
  }
  int Count() {
    std::lock_guard lock(_mutex);
    return _count;
  }
  bool WaitIdle(std::chrono::nanoseconds limit) {
    std::unique_lock lock(_mutex);
    return _idle.wait_for(lock, limit, [this] { return _count == 0; });
  }

 private:
  std::mutex _mutex;
  std::condition_variable _idle;
  int _count = 0;
};

JobCount& Jobs() {
  static JobCount jobs;
  return jobs;
}

// A few workers for tasks that asked to leave the main thread (file and network work).
class WorkerPool {
 public:
  WorkerPool() {
    unsigned n = std::max(2u, std::min(4u, std::thread::hardware_concurrency()));
    for (unsigned i = 0; i < n; ++i) _threads.emplace_back([this] { Run(); });
  }
  ~WorkerPool() {
    {
      std::lock_guard lock(_mutex);
      _stop = true;
    }
    _cv.notify_all();
    for (auto& t : _threads) t.join();
  }
  void Post(std::coroutine_handle<> h) {
    Jobs().Add();
    {
      std::lock_guard lock(_mutex);
      _queue.push_back(h);
    }
    _cv.notify_one();
  }

 private:
  void Run() {
    for (;;) {
      std::coroutine_handle<> h;
      {
        std::unique_lock lock(_mutex);
        _cv.wait(lock, [this] { return _stop || !_queue.empty(); });
        if (_queue.empty()) return;
        h = _queue.front();
        _queue.pop_front();
      }
      // The job runs until it leaves the worker (back to the main thread, or done).
      h.resume();
      Jobs().Done();
    }
  }
  std::mutex _mutex;
  std::condition_variable _cv;
  std::deque<std::coroutine_handle<>> _queue;
  std::vector<std::thread> _threads;
  bool _stop = false;
};

WorkerPool& Workers() {
  static WorkerPool pool;
  return pool;
}

UnobservedFailureHandler& Handler() {
  static UnobservedFailureHandler handler;
  return handler;
}

}  // namespace

void SwitchToThreadPoolAwaiter::await_suspend(std::coroutine_handle<> h) { Workers().Post(h); }

int BackgroundJobsInFlight() { return Jobs().Count(); }

bool WaitForBackgroundJobs(std::chrono::nanoseconds limit) { return Jobs().WaitIdle(limit); }

void SetUnobservedFailureHandler(UnobservedFailureHandler handler) { Handler() = std::move(handler); }

void ReportUnobservedFailure(std::exception_ptr error) {
  if (auto& h = Handler()) {
    try {
      h(error);
    } catch (...) {
    }
  }
}

}  // namespace engine
