/*
 * Asks the race's state machine for its tutorial pause state and awaits the change.
 */
#include "race/wiring/race_tutorial_pause.h"

namespace race::wiring {

engine::Task<> RaceMachineTutorialPause::EnterTutorialPauseAsync() {
  auto change = _machine->ChangeStateAsync(contracts::RaceStateType::TutorialPauseState);
  co_await change;
}

}  // namespace race::wiring
