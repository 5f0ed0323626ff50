#pragma once
#include "foundation/fsm/base_fsm.h"
#include "foundation/fsm/base_state.h"
#include "race/contracts/race_state_type.h"
#include "race/states/race_services.h"

namespace race::states {

using contracts::RaceStateType;

// A state of the race machine: its key, the shared race context and a one-call change.
class RaceState : public foundation::fsm::BaseState<RaceStateType> {
 public:
  RaceState(RaceStateType id, RaceStateContext& context) : _ctx(context), _id(std::move(id)) {}
  [[nodiscard]] RaceStateType GetStateID() const override { return _id; }
  void OnTick() override {}

 protected:
  void OnEnterState(const std::optional<RaceStateType>&) override {}
  void OnExitState(const RaceStateType&) override {}
  void Change(const RaceStateType& next) { FSM()->ChangeState(next); }
  // Both pause keys count as a pause: the tutorial pause reports itself as PauseState.
  static bool IsPause(const std::optional<RaceStateType>& s) {
    return s && (*s == RaceStateType::PauseState || *s == RaceStateType::TutorialPauseState);
  }

  RaceStateContext& _ctx;

 private:
  RaceStateType _id;
};

}  // namespace race::states
