/*
 * Holds the shared state behind cancellation sources, tokens and registrations, and runs the
 * callbacks when a source is cancelled. A source and its tokens share one state; registrations
 * point at it weakly and remove their callback by id. Cancel sets the flag first and only then
 * takes the callbacks under the mutex, and Register relies on that order.
 */
#include "engine/tasks/cancellation.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/tasks/scheduler.h"

namespace engine {
namespace detail {

struct CancellationState {
  std::atomic<bool> canceled{false};
  std::mutex mutex;
  std::uint64_t nextId = 1;
  std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
  // Kept here because a destroyed registration removes its callback, which would cut the link to
  // the parent.
  std::vector<CancellationRegistration> links;  // registrations on parent tokens

  void Cancel() {
    if (canceled.exchange(true)) return;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> toRun;
    {
      std::lock_guard lock(mutex);
      toRun.swap(callbacks);
    }
    // Run outside the lock: a callback may call Register or Dispose on this state, and the mutex
    // is not recursive.
    for (auto& [id, cb] : toRun) cb();
  }
};

}  // namespace detail

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
  if (this != &other) {
    Dispose();
    _state = std::move(other._state);
    _id = std::exchange(other._id, 0);
  }
  return *this;
}

void CancellationRegistration::Dispose() {
  if (auto state = _state.lock()) {
    std::lock_guard lock(state->mutex);
    auto& cbs = state->callbacks;
    for (auto it = cbs.begin(); it != cbs.end(); ++it) {
      if (it->first == _id) {
        cbs.erase(it);
        break;
      }
    }
  }
  _state.reset();
  _id = 0;
}

bool CancellationToken::IsCancellationRequested() const {
  return _state && _state->canceled.load(std::memory_order_acquire);
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!_state) return {};
  if (_state->canceled.load()) {
    callback();
    return {};
  }
  std::uint64_t id;
  {
    std::lock_guard lock(_state->mutex);
    // Checked again under the lock: if the flag is still false here, Cancel has yet to swap the
    // list and will find this callback. If it is true, the callback runs below, outside the lock.
    if (!_state->canceled.load()) {
      id = _state->nextId++;
      _state->callbacks.emplace_back(id, std::move(callback));
      return CancellationRegistration(_state, id);
    }
  }
  callback();
  return {};
}

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<detail::CancellationState>()) {}

CancellationTokenSource CancellationTokenSource::CreateLinkedTokenSource(
    std::initializer_list<CancellationToken> tokens) {
  CancellationTokenSource source;
  // Held weakly, so a parent's callback does not keep a dropped source alive.
  std::weak_ptr<detail::CancellationState> weak = source._state;
  for (const auto& token : tokens) {
    auto reg = token.Register([weak] {
      if (auto s = weak.lock()) s->Cancel();
    });
    source._state->links.push_back(std::move(reg));
  }
  return source;
}

bool CancellationTokenSource::IsCancellationRequested() const { return _state->canceled.load(); }

void CancellationTokenSource::Cancel() { _state->Cancel(); }

void CancellationTokenSource::CancelAfterSeconds(double seconds) {
  std::weak_ptr<detail::CancellationState> weak = _state;
  Scheduler::Current().ScheduleAfter(seconds, [weak] {
    if (auto s = weak.lock()) s->Cancel();
  });
}

}  // namespace engine
