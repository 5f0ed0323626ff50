#pragma once
#include <coroutine>
#include <cstdint>
#include <utility>

#include "engine/tasks/cancellation.h"
#include "engine/tasks/scheduler.h"

namespace engine {
namespace detail {

// Shared shape of the awaiters that park in a phase queue.
template <class Derived>
struct ParkingAwaiter : Waiter {
  PlayerLoopTiming timing = PlayerLoopTiming::Update;

  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> h) {
    handle = h;
    Scheduler& s = Scheduler::Current();
    if (token.IsCancellationRequested() || s.IsShuttingDown()) {
      canceled = true;
      return false;
    }
    static_cast<Derived*>(this)->OnPark(s.Clock());
    s.Park(timing, this);
    return true;
  }
  void await_resume() const {
    if (canceled) throw OperationCanceledError();
  }
  void OnPark(const SchedulerClock&) {}
};

struct YieldAwaiter : ParkingAwaiter<YieldAwaiter> {
  bool Poll(const SchedulerClock&) override { return true; }
};

struct NextFrameAwaiter : ParkingAwaiter<NextFrameAwaiter> {
  std::int64_t startFrame = 0;
  void OnPark(const SchedulerClock& c) { startFrame = c.frameCount; }
  bool Poll(const SchedulerClock& c) override { return c.frameCount > startFrame; }
};

struct DelayFramesAwaiter : ParkingAwaiter<DelayFramesAwaiter> {
  std::int64_t frames = 0;
  std::int64_t targetFrame = 0;
  void OnPark(const SchedulerClock& c) { targetFrame = c.frameCount + frames; }
  bool Poll(const SchedulerClock& c) override { return c.frameCount >= targetFrame; }
};

struct DelayAwaiter : ParkingAwaiter<DelayAwaiter> {
  double seconds = 0;
  DelayType type = DelayType::Scaled;
  double due = 0;
  static double Now(const SchedulerClock& c, DelayType t) { return t == DelayType::Scaled ? c.time : c.unscaledTime; }
  void OnPark(const SchedulerClock& c) { due = Now(c, type) + seconds; }
  bool Poll(const SchedulerClock& c) override { return Now(c, type) >= due; }
};

template <class Pred>
struct PredicateAwaiter : ParkingAwaiter<PredicateAwaiter<Pred>> {
  Pred pred;
  bool expect = true;
  PredicateAwaiter(Pred p, bool e) : pred(std::move(p)), expect(e) {}
  bool await_ready() const { return static_cast<bool>(const_cast<Pred&>(pred)()) == expect; }
  bool Poll(const SchedulerClock&) override { return static_cast<bool>(pred()) == expect; }
};

}  // namespace detail

// Resumes at the next occurrence of the given phase (possibly later in this frame).
inline detail::YieldAwaiter Yield(PlayerLoopTiming timing = PlayerLoopTiming::Update, CancellationToken token = {}) {
  detail::YieldAwaiter a;
  a.timing = timing;
  a.token = std::move(token);
  return a;
}

// Resumes in the normal per-frame phase of the next frame.
inline detail::NextFrameAwaiter NextFrame(CancellationToken token = {}) {
  detail::NextFrameAwaiter a;
  a.token = std::move(token);
  return a;
}
inline detail::NextFrameAwaiter NextFrame(PlayerLoopTiming timing, CancellationToken token = {}) {
  detail::NextFrameAwaiter a;
  a.timing = timing;
  a.token = std::move(token);
  return a;
}

inline detail::YieldAwaiter NextFixedUpdate(CancellationToken token = {}) {
  return Yield(PlayerLoopTiming::FixedUpdate, std::move(token));
}
inline detail::YieldAwaiter NextLateUpdate(CancellationToken token = {}) {
  return Yield(PlayerLoopTiming::LateUpdate, std::move(token));
}
inline detail::YieldAwaiter NextPostLateUpdate(CancellationToken token = {}) {
  return Yield(PlayerLoopTiming::PostLateUpdate, std::move(token));
}
inline detail::YieldAwaiter WaitForEndOfFrame(CancellationToken token = {}) {
  return Yield(PlayerLoopTiming::EndOfFrame, std::move(token));
}

inline detail::DelayFramesAwaiter DelayFrames(int frames, CancellationToken token = {},
                                              PlayerLoopTiming timing = PlayerLoopTiming::Update) {
  detail::DelayFramesAwaiter a;
  a.frames = frames;
  a.timing = timing;
  a.token = std::move(token);
  return a;
}

// Waits the given seconds of scaled game time (frozen at time scale 0) or of real time.
inline detail::DelayAwaiter Delay(double seconds, DelayType type = DelayType::Scaled, CancellationToken token = {},
                                  PlayerLoopTiming timing = PlayerLoopTiming::Update) {
  detail::DelayAwaiter a;
  a.seconds = seconds;
  a.type = type;
  a.timing = timing;
  a.token = std::move(token);
  return a;
}
inline detail::DelayAwaiter Delay(double seconds, CancellationToken token) {
  return Delay(seconds, DelayType::Scaled, std::move(token));
}

template <class Pred>
detail::PredicateAwaiter<Pred> WaitUntil(Pred pred, CancellationToken token = {},
                                         PlayerLoopTiming timing = PlayerLoopTiming::Update) {
  detail::PredicateAwaiter<Pred> a(std::move(pred), true);
  a.timing = timing;
  a.token = std::move(token);
  return a;
}

template <class Pred>
detail::PredicateAwaiter<Pred> WaitWhile(Pred pred, CancellationToken token = {},
                                         PlayerLoopTiming timing = PlayerLoopTiming::Update) {
  detail::PredicateAwaiter<Pred> a(std::move(pred), false);
  a.timing = timing;
  a.token = std::move(token);
  return a;
}

// Continues the awaiting coroutine on a worker thread.
struct SwitchToThreadPoolAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h);
  void await_resume() const noexcept {}
};
inline SwitchToThreadPoolAwaiter SwitchToThreadPool() { return {}; }

// Continues the awaiting coroutine on the main thread at the next Update phase.
struct SwitchToMainThreadAwaiter {
  bool await_ready() const noexcept { return Scheduler::IsMainThread(); }
  // A world that ended while the coroutine was on a worker has no main loop to resume it: the
  // coroutine stays suspended instead of throwing on the worker (which would end the process).
  void await_suspend(std::coroutine_handle<> h) {
    if (Scheduler::HasCurrent()) Scheduler::Current().PostToMainThread(h);
  }
  void await_resume() const noexcept {}
};
inline SwitchToMainThreadAwaiter SwitchToMainThread() { return {}; }

}  // namespace engine
