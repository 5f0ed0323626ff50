#pragma once
#include "foundation/fsm/base_fsm.h"
#include "race/contracts/race_state_type.h"
#include "race/contracts/race_tutorial_pause.h"

namespace race::wiring {

// The tutorial pause of a race machine: an asynchronous change to its tutorial pause state.
// The machine must outlive this (both live in the level's scope).
class RaceMachineTutorialPause final : public contracts::IRaceTutorialPause {
 public:
  explicit RaceMachineTutorialPause(foundation::fsm::BaseFSM<contracts::RaceStateType>& machine) : _machine(&machine) {}
  engine::Task<> EnterTutorialPauseAsync() override;

 private:
  foundation::fsm::BaseFSM<contracts::RaceStateType>* _machine;
};

}  // namespace race::wiring
