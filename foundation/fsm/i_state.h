#pragma once
#include <optional>

#include "engine/tasks/task.h"

namespace foundation::fsm {

template <class T>
class BaseFSM;

// One state of a machine keyed by T: synchronous enter, exit and tick hooks and asynchronous
// enter and exit actions.
template <class T>
class IState {
 public:
  virtual ~IState() = default;
  // Called once when the state is added to its machine.
  virtual void InitState(BaseFSM<T>& machine) = 0;
  [[nodiscard]] virtual T GetStateID() const = 0;
  // The state became current; previousState is missing on the machine's first change.
  virtual void EnterState(const std::optional<T>& previousState) = 0;
  virtual void ExitState(const T& nextState) = 0;
  virtual void OnTick() = 0;
  // Awaited by ChangeStateAsync after the state became current.
  virtual engine::Task<> EnterCustomActionsAsync() = 0;
  // Awaited by ChangeStateAsync before the state is left.
  virtual engine::Task<> ExitCustomActionsAsync() = 0;
};

}  // namespace foundation::fsm
