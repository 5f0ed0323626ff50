/*
 * Implements the eager coroutine task and the handover between a finishing coroutine and whoever
 * awaits it. A call runs the body up to its first suspension and returns a Task that shares the
 * frame with the running coroutine. Completion and await meet at one atomic flag, and the side
 * that comes second makes sure the awaiter goes on. The frame is destroyed when the last of the
 * two references is released, and a failure nobody has looked at is reported then.
 */
#pragma once
#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/tasks/cancellation.h"
#include "engine/tasks/frame_pool.h"
#include "engine/tasks/scheduler.h"

namespace engine {

enum class TaskStatus : std::uint8_t { Pending, Succeeded, Faulted, Canceled };

// Receives failures of tasks that nobody awaited (forgotten or dropped tasks).
using UnobservedFailureHandler = std::function<void(std::exception_ptr)>;
void SetUnobservedFailureHandler(UnobservedFailureHandler handler);
void ReportUnobservedFailure(std::exception_ptr error);

template <class T = void>
class Task;

namespace detail {

struct PromiseBase {
  // Frames are pooled: a steady stream of short tasks allocates nothing.
  static void* operator new(std::size_t size) { return AllocateFrame(size); }
  static void operator delete(void* ptr, std::size_t size) noexcept { FreeFrame(ptr, size); }

  std::coroutine_handle<> continuation;
  std::exception_ptr error;
  std::atomic<int> refs{2};  // the Task object and the running coroutine
  // Set by whichever comes first, completion or await, so true alone does not mean done; status
  // tells the two apart.
  std::atomic<bool> completedOrAwaited{false};
  TaskStatus status = TaskStatus::Pending;
  bool observed = false;
  bool continuationOnMain = true;

  std::suspend_never initial_suspend() noexcept { return {}; }

  void unhandled_exception() noexcept {
    error = std::current_exception();
    // Rethrown to sort by type: OperationCanceledError and types derived from it count as
    // Canceled, the rest as Faulted.
    try {
      std::rethrow_exception(error);
    } catch (const OperationCanceledError&) {
      status = TaskStatus::Canceled;
    } catch (...) {
      status = TaskStatus::Faulted;
    }
  }

  // Returns true when this was the last reference.
  bool Release() noexcept { return refs.fetch_sub(1, std::memory_order_acq_rel) == 1; }

  void ReportIfUnobserved() noexcept {
    // Only faults are reported; a dropped task that was cancelled ends silently.
    if (status == TaskStatus::Faulted && !observed) ReportUnobservedFailure(error);
  }
};

template <class Promise>
struct FinalAwaiter {
  bool await_ready() noexcept { return false; }
  // Returns the coroutine to run next instead of calling resume, so a long chain of awaits does
  // not deepen the stack. The no-op coroutine hands control back to whoever resumed this one.
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept {
    Promise& p = h.promise();
    std::coroutine_handle<> next = std::noop_coroutine();
    // Whoever comes second (this completion or the awaiter) resumes the awaiter.
    if (p.completedOrAwaited.exchange(true, std::memory_order_acq_rel)) {
      next = p.continuation;
      // An awaiter that suspended on the main thread is posted back there when the task ends on a
      // worker, and goes on at the next Update.
      if (p.continuationOnMain && !Scheduler::IsMainThread()) {
        Scheduler::Current().PostToMainThread(next);
        next = std::noop_coroutine();
      }
    }
    // When Release returns false, p must not be touched again, because the Task may destroy the
    // frame at any moment; next is already a local copy.
    if (p.Release()) {
      p.ReportIfUnobserved();
      h.destroy();
    }
    return next;
  }
  void await_resume() noexcept {}
};

template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  Task<T> get_return_object() noexcept;
  FinalAwaiter<Promise> final_suspend() noexcept { return {}; }
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
    status = TaskStatus::Succeeded;
  }
};

template <>
struct Promise<void> : PromiseBase {
  Task<void> get_return_object() noexcept;
  FinalAwaiter<Promise> final_suspend() noexcept { return {}; }
  void return_void() noexcept { status = TaskStatus::Succeeded; }
};

}  // namespace detail

// An eager coroutine task: it runs until its first suspension when called, and is
// resumed by the player loop. Await it, or Forget() it.
template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : _h(h) {}
  Task(Task&& other) noexcept : _h(std::exchange(other._h, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Drop();
      _h = std::exchange(other._h, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Drop(); }

  [[nodiscard]] bool IsValid() const { return static_cast<bool>(_h); }
  [[nodiscard]] TaskStatus Status() const {
    if (!_h) return TaskStatus::Succeeded;
    if (!_h.promise().completedOrAwaited.load(std::memory_order_acquire)) return TaskStatus::Pending;
    return _h.promise().status;
  }
  [[nodiscard]] bool IsCompleted() const { return Status() != TaskStatus::Pending; }
  [[nodiscard]] bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  [[nodiscard]] bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

  // The result of a completed task; rethrows its failure.
  decltype(auto) Result() {
    auto& p = _h.promise();
    // Marks the failure as seen before rethrowing, so dropping the task does not report it too.
    // Error() leaves the mark alone.
    p.observed = true;
    if (p.error) std::rethrow_exception(p.error);
    // Gives a reference into the frame, so it holds only while the Task does.
    if constexpr (!std::is_void_v<T>) return *p.value;
  }
  [[nodiscard]] std::exception_ptr Error() const { return _h ? _h.promise().error : nullptr; }

  // Lets the task run on alone; a failure goes to the unobserved-failure handler.
  void Forget() { Drop(); }

  struct Awaiter {
    Handle h;
    bool await_ready() const noexcept {
      return !h || (h.promise().completedOrAwaited.load(std::memory_order_acquire) &&
                    h.promise().status != TaskStatus::Pending);
    }
    bool await_suspend(std::coroutine_handle<> awaiting) noexcept {
      auto& p = h.promise();
      // Both fields are stored before the exchange, since a completing thread may read them as
      // soon as the flag is set.
      p.continuation = awaiting;
      p.continuationOnMain = Scheduler::IsMainThread();
      // False when the task completed in between: resume at once.
      return !p.completedOrAwaited.exchange(true, std::memory_order_acq_rel);
    }
    decltype(auto) await_resume() {
      if (!h) {
        // An empty Task<void> is ready at once and yields nothing; with a value type there is
        // nothing to return, so it throws.
        if constexpr (std::is_void_v<T>) return;
        else throw std::logic_error("awaited an empty Task");
      }
      auto& p = h.promise();
      p.observed = true;
      if (p.error) std::rethrow_exception(p.error);
      // Yields an rvalue reference into the frame: move or copy from it while the Task still
      // exists.
      if constexpr (!std::is_void_v<T>) return std::move(*p.value);
    }
  };
  Awaiter operator co_await() && noexcept { return Awaiter{_h}; }
  Awaiter operator co_await() & noexcept { return Awaiter{_h}; }

 private:
  void Drop() noexcept {
    if (!_h) return;
    Handle h = std::exchange(_h, {});
    // False while the coroutine has yet to finish: it keeps its own reference, and FinalAwaiter
    // destroys the frame at the end.
    if (h.promise().Release()) {
      h.promise().ReportIfUnobserved();
      h.destroy();
    }
  }
  Handle _h;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace detail

// A task that is already done.
inline Task<> CompletedTask() { co_return; }

template <class T>
Task<T> FromResult(T value) {
  co_return value;
}

}  // namespace engine
