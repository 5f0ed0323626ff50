#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/tasks/awaiters.h"
#include "engine/tasks/task.h"

namespace engine {
namespace {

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
      h.resume();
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
