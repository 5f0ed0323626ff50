#pragma once
#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"
#include "engine/text/format.h"
#include "foundation/fsm/base_fsm_internal.h"
#include "foundation/fsm/i_state.h"
#include "foundation/scriptable/serialized_dictionary.h"
#include "foundation/utilities/other_extensions.h"

namespace foundation::fsm {

// A state machine keyed by a smart enum T (a StateEnum): one state object per key, the allowed
// transitions per source state, the current state, and events raised on every change.
// Subclasses add their states and transitions in OnInitializeFSM, which StartFSM runs once.
// Main thread only; nothing guards against overlapping changes (callers order them).
template <class T>
class BaseFSM : public BaseFSM_Internal {
  static_assert(std::is_base_of_v<StateEnum, T>, "a state machine's key type derives from StateEnum");

 public:
  BaseFSM() = default;
  // A machine that was never torn down stops here (StopFSM exactly once, as OnDestroyed does).
  ~BaseFSM() override {
    *_alive = false;
    if (!_destroyed) {
      _destroyed = true;
      BaseFSM::StopFSM();
    }
  }

  // Raised after a state became current.
  engine::Event<const T&> OnStateEntered;
  // Raised after the old state was exited.
  engine::Event<const T&> OnStateExited;
  // Shared by every machine of key type T; raised only by ChangeStateAsync.
  static inline engine::Event<const T&> OnAnyStateEntered;
  static inline engine::Event<const T&> OnAnyStateExited;

  // The current state object, or null.
  [[nodiscard]] IState<T>* CurrentState() const { return _currentState; }
  [[nodiscard]] std::string CurrentStateName() const override {
    return _currentState ? detail::ClassNameOf(typeid(*_currentState)) : std::string("null");
  }

  // Adds a state the machine owns, then calls its InitState. A key added twice is an argument
  // error of the dictionary.
  void AddState(const T& key, std::unique_ptr<IState<T>> state) {
    if (!state) throw engine::ArgumentError("AddState: the state is missing");
    IState<T>& added = *state;
    States.Add(key, &added);
    _ownedStates.push_back(std::move(state));
    added.InitState(*this);
  }
  // Adds a state owned elsewhere (a component state), which must outlive the machine.
  void AddState(const T& key, IState<T>& state) {
    States.Add(key, &state);
    state.InitState(*this);
  }
  // The allowed targets of a source state; a source added twice is an argument error.
  void AddTransition(const T& source, std::vector<T> targets) { Transitions.Add(source, std::move(targets)); }

  // The key of the first state added, or none when there are no states.
  [[nodiscard]] virtual std::optional<T> DefaultState() const {
    if (States.empty()) return std::nullopt;
    return States.begin()->first;
  }

  // Initialises the machine once, enters the default state and marks the machine running.
  virtual void StartFSM() {
    if (_isFSMRunning) return;
    if (!_isFSMInitialized) {
      _isFSMInitialized = true;
      OnInitializeFSM();
    }
    std::optional<T> first = DefaultState();
    if (!first) throw engine::InvalidOperationError("StartFSM: the machine has no states to enter");
    ChangeState(*first);
    _isFSMRunning = true;
  }
  // Drops the current state without exiting it and clears the running flag.
  virtual void StopFSM() {
    _currentState = nullptr;
    _isFSMRunning = false;
  }

  // Ticks the current state when the machine runs and its update type is a ticked one.
  void Tick() {
    if (!_isFSMRunning) return;
    if (IsTickedUpdateType(GetUpdateType()) && _currentState) _currentState->OnTick();
  }

  // A synchronous change: the custom actions are not run. A refused change is silent unless
  // debug logging is on. A failing exit hook or listener is logged and the change goes on;
  // a failing enter hook reaches the caller.
  void ChangeState(const T& next) {
    if (!CanChangeState(next)) {
      if (isDebugEnabled) engine::Debug::Log("Could not change state to " + next.EnumName());
      return;
    }
    IState<T>* target = StateFor(next);
    std::optional<T> previous;
    if (_currentState) previous = _currentState->GetStateID();
    if (isDebugEnabled)
      engine::Debug::Log(engine::text::Format(
          "Exit {0} - Enter {1}", previous ? previous->UniqueIdentifier() : std::string(), next.EnumName()));
    if (_currentState) {
      try {
        _currentState->ExitState(next);
      } catch (const std::exception& e) {
        engine::Debug::LogError(engine::text::Format("Exception occured in exit state. \n{0}", e.what()));
      } catch (...) {
        engine::Debug::LogError("Exception occured in exit state. \nunknown exception");
      }
    }
    if (previous) utilities::InvokeSafe(OnStateExited, *previous);
    _currentState = target;
    utilities::InvokeSafe(OnStateChanged, ChangeStateArgs{previous, next});
    utilities::InvokeSafe(OnStateEntered, next);
    target->EnterState(previous);
  }

  // A change that awaits the old state's exit action before the switch and the new state's
  // enter action after it; refused changes complete at once. Needs a current state: with none
  // (never started, or stopped) the task fails with a null-reference error. Failures of hooks,
  // listeners and actions fail the task. The machine must outlive the change.
  engine::Task<> ChangeStateAsync(T next) {
    std::shared_ptr<bool> alive = _alive;
    if (!CanChangeState(next)) {
      if (isDebugEnabled)
        engine::Debug::Log(engine::text::Format("Could not change state to {0}", RefusedTargetText(next)));
      co_return;
    }
    if (!_currentState) throw NoCurrentState();
    IState<T>* target = StateFor(next);
    if (isDebugEnabled)
      engine::Debug::Log(engine::text::Format("Exit {0} - Enter {1}", _currentState->GetStateID().UniqueIdentifier(),
                                              next.UniqueIdentifier()));
    co_await _currentState->ExitCustomActionsAsync();
    if (!*alive) throw engine::OperationCanceledError("the state machine was destroyed during the change");
    if (!_currentState) throw NoCurrentState();

    const T previous = _currentState->GetStateID();
    _currentState->ExitState(next);
    OnStateExited.InvokeHandling(Rethrow, previous);
    OnAnyStateExited.InvokeHandling(Rethrow, previous);

    _currentState = target;
    OnStateChanged.InvokeHandling(Rethrow, ChangeStateArgs{previous, next});
    OnStateEntered.InvokeHandling(Rethrow, next);
    OnAnyStateEntered.InvokeHandling(Rethrow, next);
    target->EnterState(previous);
    // The enter hook may have ended the machine (a scene change destroying its owner).
    if (!*alive) throw engine::OperationCanceledError("the state machine was destroyed during the change");

    // The enter hook may have changed the state again: await whichever state is current now.
    if (!_currentState) throw NoCurrentState();
    co_await _currentState->EnterCustomActionsAsync();
  }

  // Tears the machine down once: StopFSM, then marks it torn down.
  void OnDestroyed() {
    if (_destroyed) return;
    StopFSM();
    _destroyed = true;
  }

 protected:
  // The subclass adds its states and transitions here.
  virtual void OnInitializeFSM() = 0;
  // How the refusal line of ChangeStateAsync names its target: the key's identity text, unless
  // a machine's own lines name their states.
  [[nodiscard]] virtual std::string RefusedTargetText(const T& next) const { return next.UniqueIdentifier(); }

  // Allowed with no current state; otherwise only to a target named by the current state's
  // transition list (a state without a list is a key-not-found error), and never to the current
  // state itself, even when its own list names it.
  bool CanChangeState(const T& next) {
    if (!_currentState) return true;
    const T current = _currentState->GetStateID();
    const std::vector<T>* allowed = Transitions.Find(current);
    if (!allowed) throw engine::KeyNotFoundError("No transitions are listed for state " + current.UniqueIdentifier());
    if (std::find(allowed->begin(), allowed->end(), next) == allowed->end()) return false;
    if (next == current) {
      if (isDebugEnabled)
        engine::Debug::Log(engine::text::Format("Current state is already {0}", next.UniqueIdentifier()));
      return false;
    }
    return true;
  }

  void SetCurrentState(IState<T>* state) { _currentState = state; }

  // False once the machine is destroyed: coroutines of the machine hold it to stop in time.
  [[nodiscard]] const std::shared_ptr<bool>& AliveFlag() const { return _alive; }

  scriptable::SerializedDictionary<T, IState<T>*> States;
  scriptable::SerializedDictionary<T, std::vector<T>> Transitions;

 private:
  // Looked up before anything changes, so a missing state leaves the machine as it was.
  IState<T>* StateFor(const T& key) {
    IState<T>* const* state = States.Find(key);
    if (!state) throw engine::KeyNotFoundError("No state is added for " + key.UniqueIdentifier());
    return *state;
  }
  static engine::NullReferenceError NoCurrentState() {
    return engine::NullReferenceError("ChangeStateAsync: the machine has no current state (not started, or stopped)");
  }
  static void Rethrow(std::exception_ptr error) { std::rethrow_exception(error); }

  IState<T>* _currentState = nullptr;
  std::vector<std::unique_ptr<IState<T>>> _ownedStates;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace foundation::fsm
