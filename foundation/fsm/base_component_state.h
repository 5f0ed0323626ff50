#pragma once
#include <optional>

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/tasks/task.h"
#include "foundation/fsm/i_state.h"

namespace foundation::fsm {

// A state that is a scene component, entered at a time of unscaled real time since start-up.
// Add it to its machine with AddState(key, state): the machine does not own it, and the
// component must outlive the machine.
template <class T>
class BaseComponentState : public engine::Component, public IState<T> {
 public:
  void InitState(BaseFSM<T>& machine) override { _fsm = &machine; }
  void EnterState(const std::optional<T>& previousState) override {
    _stateStartTime = engine::Time::RealtimeSinceStartup();
    OnEnterState(previousState);
  }
  void ExitState(const T& nextState) override { OnExitState(nextState); }
  engine::Task<> EnterCustomActionsAsync() override { return engine::CompletedTask(); }
  engine::Task<> ExitCustomActionsAsync() override { return engine::CompletedTask(); }

  // Calls OnResetState.
  void ResetState() { OnResetState(); }

  // Seconds of unscaled real time since start-up at which the state was last entered.
  [[nodiscard]] float StateStartTime() const { return _stateStartTime; }
  void SetStateStartTime(float seconds) { _stateStartTime = seconds; }

 protected:
  [[nodiscard]] BaseFSM<T>* FSM() const { return _fsm; }

  virtual void OnEnterState(const std::optional<T>& previousState) = 0;
  virtual void OnExitState(const T& nextState) = 0;
  virtual void OnResetState() {}

 private:
  BaseFSM<T>* _fsm = nullptr;
  float _stateStartTime = 0;
};

}  // namespace foundation::fsm
