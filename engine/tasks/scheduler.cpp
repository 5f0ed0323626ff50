/*
 * Resumes suspended coroutines on the thread that calls Tick. Waiters sit in one queue per phase
 * and are polled when Tick reaches it; the Update tick first resumes the handles posted from other
 * threads and then runs due timers. The inbox has a mutex but the phase queues and timers have
 * none, so those belong to one thread. Shutdown cancels what is parked, and from then on Park
 * resumes a waiter at once.
 */
#include "engine/tasks/scheduler.h"

#include <atomic>
#include <cassert>
#include <stdexcept>

namespace engine {
namespace {
Scheduler* g_current = nullptr;
std::atomic<std::thread::id> g_mainThread{std::this_thread::get_id()};
}  // namespace

Scheduler::Scheduler() : _previous(g_current) {
  g_current = this;
  g_mainThread.store(std::this_thread::get_id());
}

Scheduler::~Scheduler() {
  // Runs before g_current is put back, so coroutines that end here can still call Current.
  Shutdown();
  if (g_current == this) g_current = _previous;
}

Scheduler& Scheduler::Current() {
  if (!g_current) throw std::logic_error("Scheduler::Current: no scheduler (create a World first)");
  return *g_current;
}

bool Scheduler::HasCurrent() { return g_current != nullptr; }

bool Scheduler::IsMainThread() { return std::this_thread::get_id() == g_mainThread.load(); }

void Scheduler::SetMainThread(std::thread::id id) { g_mainThread.store(id); }

void Scheduler::Park(PlayerLoopTiming timing, Waiter* waiter) {
  if (_shuttingDown) {
    waiter->canceled = true;
    waiter->handle.resume();
    return;
  }
  _queues[static_cast<int>(timing)].push_back(waiter);
}

void Scheduler::PostToMainThread(std::coroutine_handle<> handle) {
  std::lock_guard lock(_inboxMutex);
  _inbox.push_back(handle);
}

void Scheduler::ScheduleAfter(double seconds, std::function<void()> callback) {
  _timers.push_back({_clock.time + seconds, std::move(callback)});
}

std::size_t Scheduler::ParkedCount() const {
  std::size_t n = 0;
  for (const auto& q : _queues) n += q.size();
  return n;
}

void Scheduler::Tick(PlayerLoopTiming timing, const SchedulerClock& clock) {
  _clock = clock;
  if (timing == PlayerLoopTiming::Update) {
    {
      std::lock_guard lock(_inboxMutex);
      _inboxWorking.swap(_inbox);
    }
    // Resumed outside the lock, so a coroutine may post again; that handle lands in _inbox and
    // waits for the next Update.
    for (auto h : _inboxWorking) h.resume();
    _inboxWorking.clear();

    if (!_timers.empty()) {
      for (std::size_t i = 0; i < _timers.size();) {
        if (_timers[i].due <= clock.time) {
          // Moved out and erased before the call, since the callback may add timers and reallocate
          // the vector. The index stays put, as the next timer has slid into its place.
          auto cb = std::move(_timers[i].callback);
          _timers.erase(_timers.begin() + static_cast<std::ptrdiff_t>(i));
          cb();
        } else {
          ++i;
        }
      }
    }
  }

  auto& queue = _queues[static_cast<int>(timing)];
  if (queue.empty()) return;
  // Waiters parked while this phase runs wait for its next occurrence.
  std::vector<Waiter*> working;
  // Takes the spare capacity of _working and trades it for the queue, so a steady frame loop
  // reuses its buffers.
  working.swap(_working);
  working.swap(queue);
  for (Waiter* w : working) {
    if (w->token.IsCancellationRequested()) {
      w->canceled = true;
      w->handle.resume();
    } else if (w->Poll(clock)) {
      w->handle.resume();
    } else {
      queue.push_back(w);
    }
  }
  working.clear();
  _working.swap(working);
}

void Scheduler::Shutdown() {
  _shuttingDown = true;
  // Each round resumes the parked coroutines as cancelled; a coroutine that catches the
  // cancellation and awaits again is cancelled again at once by Park.
  for (int round = 0; round < 8; ++round) {
    bool any = false;
    for (auto& queue : _queues) {
      std::vector<Waiter*> working;
      working.swap(queue);
      for (Waiter* w : working) {
        any = true;
        w->canceled = true;
        w->handle.resume();
      }
    }
    std::vector<std::coroutine_handle<>> inbox;
    {
      std::lock_guard lock(_inboxMutex);
      inbox.swap(_inbox);
    }
    for (auto h : inbox) {
      any = true;
      h.resume();
    }
    if (!any) break;
  }
  // Timers still pending are dropped without running.
  _timers.clear();
}

}  // namespace engine
