#pragma once
#include "race/states/race_state.h"

namespace race::states {

// Turns the loaded level into a race scene, then enters the start state.
class RaceLoadState : public RaceState {
 public:
  explicit RaceLoadState(RaceStateContext& context) : RaceState(RaceStateType::LoadState, context) {}
  engine::Task<> EnterCustomActionsAsync() override;
};

// Tears the race down; the machine stays here.
class RaceUnloadState : public RaceState {
 public:
  explicit RaceUnloadState(RaceStateContext& context) : RaceState(RaceStateType::UnloadState, context) {}
  engine::Task<> EnterCustomActionsAsync() override;
};

}  // namespace race::states
