/*
 * Combines several tasks into one, either by awaiting them in turn or by racing them. WhenAll
 * keeps the first exception it meets and goes on awaiting the rest before it rethrows. WhenAny
 * starts a forgotten watcher for each task; the watchers share one state, and the first to finish
 * records itself there and completes the source that WhenAny waits on.
 */
#pragma once
#include <exception>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/tasks/completion_source.h"
#include "engine/tasks/task.h"

namespace engine {

// Completes when every task has; the first failure (in argument order) is rethrown after all end.
template <class T>
Task<std::conditional_t<std::is_void_v<T>, void, std::vector<T>>> WhenAll(std::vector<Task<T>> tasks) {
  std::exception_ptr first;
  if constexpr (std::is_void_v<T>) {
    for (auto& t : tasks) {
      try {
        co_await t;
      } catch (...) {
        if (!first) first = std::current_exception();
      }
    }
    if (first) std::rethrow_exception(first);
  } else {
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& t : tasks) {
      try {
        // Results stand in argument order. A failed task adds none, but then the rethrow below
        // drops the whole vector.
        results.push_back(co_await t);
      } catch (...) {
        if (!first) first = std::current_exception();
      }
    }
    if (first) std::rethrow_exception(first);
    co_return results;
  }
}

namespace detail {
// Holds the try block that a fold expression cannot contain. The references point into the
// caller's frame, which stays alive because the caller awaits this at once.
template <class T>
Task<> AwaitCapturing(Task<T>& task, std::exception_ptr& first) {
  try {
    co_await task;
  } catch (...) {
    if (!first) first = std::current_exception();
  }
}
}  // namespace detail

template <class... Ts>
Task<> WhenAll(Task<Ts>... tasks) {
  std::exception_ptr first;
  ((co_await detail::AwaitCapturing(tasks, first)), ...);
  if (first) std::rethrow_exception(first);
}

namespace detail {
struct WhenAnyState {
  // Stays -1 until a task ends, so any index from 0 up means the race is decided.
  int winner = -1;
  std::exception_ptr error;
  TaskCompletionSource<int> done;
};

// Takes the task and the state by value: this coroutine owns its share of both, so a slower task
// can still end after WhenAny has returned.
template <class T>
Task<> WatchForAny(Task<T> task, int index, std::shared_ptr<WhenAnyState> state) {
  std::exception_ptr error;
  try {
    co_await task;
  } catch (...) {
    error = std::current_exception();
  }
  if (state->winner < 0) {
    state->winner = index;
    // Set before the source completes, since the waiter reads it once it resumes.
    state->error = error;
    state->done.TrySetResult(index);
  }
}
}  // namespace detail

// Completes with the index of the first task to end; rethrows that task's failure.
template <class T>
Task<int> WhenAny(std::vector<Task<T>> tasks) {
  auto state = std::make_shared<detail::WhenAnyState>();
  auto wait = state->done.GetTask();
  for (int i = 0; i < static_cast<int>(tasks.size()); ++i) {
    detail::WatchForAny(std::move(tasks[static_cast<std::size_t>(i)]), i, state).Forget();
  }
  int index = co_await wait;
  if (state->error) std::rethrow_exception(state->error);
  co_return index;
}

template <class... Ts>
Task<int> WhenAny(Task<Ts>... tasks) {
  auto state = std::make_shared<detail::WhenAnyState>();
  auto wait = state->done.GetTask();
  int i = 0;
  ((detail::WatchForAny(std::move(tasks), i++, state).Forget()), ...);
  int index = co_await wait;
  if (state->error) std::rethrow_exception(state->error);
  co_return index;
}

}  // namespace engine
