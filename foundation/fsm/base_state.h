#pragma once
#include <optional>

#include "engine/core/time.h"
#include "engine/tasks/task.h"
#include "foundation/fsm/i_state.h"

namespace foundation::fsm {

// A plain state object with bookkeeping: the time it was entered (scaled game time) and whether
// it is active. Subclasses implement the hooks.
template <class T>
class BaseState : public IState<T> {
 public:
  void InitState(BaseFSM<T>& machine) override {
    _fsm = &machine;
    OnInitState();
  }
  void EnterState(const std::optional<T>& previousState) override {
    _stateStartTime = engine::Time::GetTime();
    _isStateActive = true;
    OnEnterState(previousState);
  }
  void ExitState(const T& nextState) override {
    _isStateActive = false;
    OnExitState(nextState);
  }
  // Complete at once unless a state overrides them.
  engine::Task<> EnterCustomActionsAsync() override { return engine::CompletedTask(); }
  engine::Task<> ExitCustomActionsAsync() override { return engine::CompletedTask(); }

  // Seconds of scaled game time at which the state was last entered.
  [[nodiscard]] virtual float StateStartTime() const { return _stateStartTime; }
  virtual void SetStateStartTime(float seconds) { _stateStartTime = seconds; }
  // Scaled game time since the state was entered while it is active; 0 otherwise.
  [[nodiscard]] float ElapsedTime() const { return _isStateActive ? engine::Time::GetTime() - StateStartTime() : 0.0f; }

 protected:
  // The owning machine, set by InitState.
  [[nodiscard]] BaseFSM<T>* FSM() const { return _fsm; }

  virtual void OnInitState() {}
  virtual void OnEnterState(const std::optional<T>& previousState) = 0;
  virtual void OnExitState(const T& nextState) = 0;

  bool _isStateActive = false;

 private:
  BaseFSM<T>* _fsm = nullptr;
  float _stateStartTime = 0;
};

}  // namespace foundation::fsm
