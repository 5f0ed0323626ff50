#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/tasks/cancellation.h"

namespace engine {

// Where in a frame an awaiting task resumes.
enum class PlayerLoopTiming : std::uint8_t {
  Initialization = 0,  // start of the frame, before input
  FixedUpdate,         // inside each fixed step, after physics
  Update,              // the normal per-frame phase
  LateUpdate,
  PostLateUpdate,  // after late update
  EndOfFrame,      // after rendering
  Count
};

enum class DelayType : std::uint8_t { Scaled, Unscaled };

// Clock values the loop hands to the scheduler at each phase.
struct SchedulerClock {
  double time = 0;          // scaled game time
  double unscaledTime = 0;  // real (or simulated real) time
  std::int64_t frameCount = 0;
};

// An awaiter parked in a phase queue. It lives in the coroutine frame while suspended,
// so parking costs no allocation.
class Waiter {
 public:
  virtual ~Waiter() = default;
  // True when the waiter is due and the coroutine should resume.
  virtual bool Poll(const SchedulerClock& clock) = 0;

  std::coroutine_handle<> handle;
  CancellationToken token;
  bool canceled = false;
};

// Resumes parked coroutines at the phases of the player loop. One per world.
class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  static Scheduler& Current();
  static bool HasCurrent();

  void Park(PlayerLoopTiming timing, Waiter* waiter);
  // Resumes a handle at the next Update phase; safe from any thread.
  void PostToMainThread(std::coroutine_handle<> handle);
  // Runs a callback once the scaled time has advanced by the given seconds (main thread).
  void ScheduleAfter(double seconds, std::function<void()> callback);

  // Called by the loop: resumes everything due in this phase.
  void Tick(PlayerLoopTiming timing, const SchedulerClock& clock);
  [[nodiscard]] const SchedulerClock& Clock() const { return _clock; }
  [[nodiscard]] std::size_t ParkedCount() const;
  [[nodiscard]] bool IsShuttingDown() const { return _shuttingDown; }

  // Cancels every parked coroutine so each runs to its end; used when the world goes away.
  void Shutdown();

  [[nodiscard]] static bool IsMainThread();
  static void SetMainThread(std::thread::id id);

 private:
  struct Timer {
    double due;
    std::function<void()> callback;
  };

  std::vector<Waiter*> _queues[static_cast<int>(PlayerLoopTiming::Count)];
  std::vector<Waiter*> _working;
  std::vector<Timer> _timers;
  std::mutex _inboxMutex;
  std::vector<std::coroutine_handle<>> _inbox;
  std::vector<std::coroutine_handle<>> _inboxWorking;
  SchedulerClock _clock;
  bool _shuttingDown = false;
  Scheduler* _previous = nullptr;
};

}  // namespace engine
