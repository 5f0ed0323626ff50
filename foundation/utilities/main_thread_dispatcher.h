#pragma once
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/component.h"
#include "engine/tasks/task.h"

namespace foundation::utilities {

// Runs work posted from any thread on the main thread: a component on the object
// "MainThreadDispatcher", kept across scenes, drains the shared queue in its update. The queue
// is taken under its lock and the work runs outside it, so posted work may post again or wait
// for a thread that is posting.
class MainThreadDispatcher final : public engine::Component {
 public:
  using Action = std::function<void()>;
  // An engine routine: made and started on the main thread, it may run over several frames.
  using Routine = std::function<engine::Task<>()>;

  // Creates the dispatcher once, on the calling thread, which becomes the main thread.
  static void InitForRuntime();
  // True only on the thread that created the dispatcher, once it has.
  [[nodiscard]] static bool AmIOnTheMainThreadNow();

  // An action runs at once on the main thread and is posted from any other (or before the
  // dispatcher exists); a routine (a callable returning engine::Task<>) is always posted.
  template <class F>
  requires std::invocable<F&>
  static void Enqueue(F&& work) {
    if constexpr (std::is_same_v<std::invoke_result_t<F&>, engine::Task<>>)
      EnqueueRoutine(Routine(std::forward<F>(work)));
    else EnqueueAction(Action(std::forward<F>(work)));
  }
  static void EnqueueAction(Action action);
  static void EnqueueRoutine(Routine routine);

  // The one dispatcher, or null.
  [[nodiscard]] static MainThreadDispatcher* RuntimeInstance();

 protected:
  void Update() override { UpdateQueue(); }
  void OnDestroyed() override;

 private:
  // Runs everything posted so far, in posting order; work the main thread posts meanwhile runs
  // in the same pass, work from other threads in a later one. A failing item is logged.
  static void UpdateQueue();
};

}  // namespace foundation::utilities
