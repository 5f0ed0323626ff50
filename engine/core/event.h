#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace detail {
struct EventStateBase {
  virtual ~EventStateBase() = default;
  virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

// Unsubscribes when destroyed: a subscriber holds it as long as it wants the calls.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::EventStateBase> state, std::uint64_t id) : _state(std::move(state)), _id(id) {}
  Subscription(Subscription&& o) noexcept : _state(std::move(o._state)), _id(std::exchange(o._id, 0)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      _state = std::move(o._state);
      _id = std::exchange(o._id, 0);
    }
    return *this;
  }
  // A copy is empty: the subscription belongs to its holder, so a copied component (a clone)
  // starts with none and an assigned one keeps its own.
  Subscription(const Subscription&) {}
  Subscription& operator=(const Subscription&) { return *this; }
  ~Subscription() { Reset(); }

  void Reset() {
    if (auto s = _state.lock()) s->Remove(_id);
    _state.reset();
    _id = 0;
  }
  [[nodiscard]] bool IsActive() const { return _id != 0 && !_state.expired(); }

 private:
  std::weak_ptr<detail::EventStateBase> _state;
  std::uint64_t _id = 0;
};

// A multicast event. Handlers added while it is raised are called from the next raise on;
// handlers removed while it is raised are not called again. A failing handler is logged and
// the others still run.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : _state(std::make_shared<State>()) {}
  // A copy has no handlers: they were added for the original (a cloned component's events start
  // empty), and an assigned event keeps its own.
  Event(const Event&) : Event() {}
  Event& operator=(const Event&) { return *this; }

  // Returns an id for Unsubscribe.
  std::uint64_t Subscribe(Handler handler) { return _state->Add(std::move(handler)); }
  // Returns a scoped subscription that unsubscribes when destroyed.
  [[nodiscard]] Subscription SubscribeScoped(Handler handler) {
    auto id = _state->Add(std::move(handler));
    return Subscription(std::weak_ptr<detail::EventStateBase>(_state), id);
  }
  void Unsubscribe(std::uint64_t id) { _state->Remove(id); }
  void Clear() { _state->Clear(); }
  [[nodiscard]] std::size_t Count() const { return _state->Count(); }
  [[nodiscard]] bool Empty() const { return Count() == 0; }

  void Invoke(Args... args) const {
    auto keep = _state;  // a handler may destroy the owner of this event
    keep->Raise(LogFailure, args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  // Raises like Invoke, but hands each failing handler's exception to onFailure (called inside
  // the raise) instead of the log. When onFailure rethrows, the raise stops at that handler and
  // the failure reaches the caller, as a failing delegate call does.
  template <class OnFailure>
  void InvokeHandling(OnFailure&& onFailure, Args... args) const {
    auto keep = _state;
    keep->Raise(onFailure, args...);
  }

 private:
  struct Entry {
    std::uint64_t id;
    Handler fn;
  };
  struct State : detail::EventStateBase {
    std::vector<Entry> entries;
    std::vector<Entry> pending;
    std::uint64_t nextId = 1;
    int depth = 0;
    bool dirty = false;

    std::uint64_t Add(Handler h) {
      auto id = nextId++;
      if (depth > 0) pending.push_back({id, std::move(h)});
      else entries.push_back({id, std::move(h)});
      return id;
    }
    void Remove(std::uint64_t id) override {
      if (id == 0) return;
      if (depth > 0) {
        for (auto& e : entries)
          if (e.id == id) {
            e.id = 0;
            dirty = true;
          }
      } else {
        std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
      }
      std::erase_if(pending, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() {
      if (depth > 0) {
        for (auto& e : entries) e.id = 0;
        dirty = true;
      } else {
        entries.clear();
      }
      pending.clear();
    }
    std::size_t Count() const {
      std::size_t n = pending.size();
      for (auto& e : entries) n += e.id != 0;
      return n;
    }
    template <class OnFailure>
    void Raise(OnFailure& onFailure, Args&... args) {
      // Ends the raise also when a failure leaves it early.
      struct Depth {
        State* s;
        explicit Depth(State* st) : s(st) { ++s->depth; }
        ~Depth() {
          if (--s->depth == 0) s->Settle();
        }
      } depthGuard(this);
      const std::size_t n = entries.size();
      for (std::size_t i = 0; i < n; ++i) {
        if (entries[i].id == 0) continue;
        try {
          entries[i].fn(args...);
        } catch (...) {
          onFailure(std::current_exception());
        }
      }
    }
    void Settle() {
      if (dirty) {
        std::erase_if(entries, [](const Entry& e) { return e.id == 0; });
        dirty = false;
      }
      if (!pending.empty()) {
        for (auto& p : pending) entries.push_back(std::move(p));
        pending.clear();
      }
    }
  };
  static void LogFailure(std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& ex) {
      Debug::LogException(ex);
    } catch (...) {
      Debug::LogError("event handler failed with an unknown error");
    }
  }
  std::shared_ptr<State> _state;
};

}  // namespace engine
