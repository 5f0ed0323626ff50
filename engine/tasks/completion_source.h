#pragma once
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "engine/tasks/task.h"

namespace engine {
namespace detail {

template <class T>
struct CompletionState {
  using Value = std::conditional_t<std::is_void_v<T>, bool, T>;
  std::optional<Value> value;
  std::exception_ptr error;
  std::coroutine_handle<> waiter;
  bool done = false;

  void Finish() {
    done = true;
    if (auto w = std::exchange(waiter, {})) w.resume();
  }
};

// Holds a plain pointer: the waiting coroutine keeps the state alive, and the awaiter stays
// trivially destructible (g++ 12 can destroy a braced temporary in a co_await operand twice).
template <class T>
struct CompletionAwaiter {
  CompletionState<T>* state;
  bool await_ready() const noexcept { return state->done; }
  void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
  decltype(auto) await_resume() {
    if (state->error) std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>) return std::move(*state->value);
  }
};

}  // namespace detail

// A task completed from outside: by a callback, an event or another system. Main thread.
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : _state(std::make_shared<detail::CompletionState<T>>()) {}

  // The task that completes with this source. Call once.
  Task<T> GetTask() const { return Wait(_state); }

  template <class U = T>
  bool TrySetResult(U&& value) requires(!std::is_void_v<T>) {
    if (_state->done) return false;
    _state->value.emplace(std::forward<U>(value));
    _state->Finish();
    return true;
  }
  bool TrySetResult() requires(std::is_void_v<T>) {
    if (_state->done) return false;
    _state->value.emplace(true);
    _state->Finish();
    return true;
  }
  bool TrySetException(std::exception_ptr error) {
    if (_state->done) return false;
    _state->error = std::move(error);
    _state->Finish();
    return true;
  }
  bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledError())); }
  [[nodiscard]] bool IsCompleted() const { return _state->done; }

 private:
  static Task<T> Wait(std::shared_ptr<detail::CompletionState<T>> state) {
    detail::CompletionAwaiter<T> awaiter{state.get()};
    if constexpr (std::is_void_v<T>) {
      co_await awaiter;
    } else {
      co_return co_await awaiter;
    }
  }
  std::shared_ptr<detail::CompletionState<T>> _state;
};

}  // namespace engine
