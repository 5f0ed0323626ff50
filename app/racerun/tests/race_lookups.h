/*
 * Each lookup asks the service locator or the screen navigator afresh and gives null or false
 * while its object does not exist, so a test can poll it while the game is still loading. Race
 * starts from Machine, and InState takes whatever Race returned, empty or not.
 */
#pragma once
// What the window tests look up in a running game: the main state machine, the level's race, and
// a level screen by type.
#include <memory>

#include "foundation/injection/service_locator.h"
#include "game/mainfsm/main_game_fsm.h"
#include "game/startup/core_service.h"
#include "race/contracts/race_state_type.h"
#include "race/level/level_race.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_provider.h"

namespace app::racerun::race_lookups {

inline game::mainfsm::MainGameFSM* Machine() {
  std::shared_ptr<game::startup::ICoreService> core;
  return foundation::injection::ServiceLocator::TryResolve(core) ? core->GameFSM() : nullptr;
}

inline std::shared_ptr<race::level::LevelRaceStateManager> Race() {
  game::mainfsm::MainGameFSM* machine = Machine();
  std::shared_ptr<race::level::LevelRaceStateManager> race;
  // Without a machine or a level context there is no scope to ask, and the pointer stays empty.
  if (machine && machine->CurrentLevelContext)
    foundation::injection::ServiceLocator::TryResolveFromScope(machine->CurrentLevelContext->levelScope, race);
  return race;
}

inline bool InState(const std::shared_ptr<race::level::LevelRaceStateManager>& race,
                    const race::contracts::RaceStateType& state) {
  return race && race->IsInState(state);
}

template <class T>
T* Screen(const ui::screens::ScreenType& type) {
  ui::screens::ScreenProvider* provider = ui::screens::ScreenNavigator::FindProvider("LevelScreenType");
  // The cast also gives null when the screen found is not a T.
  return provider ? dynamic_cast<T*>(provider->FindScreen(type)) : nullptr;
}

}  // namespace app::racerun::race_lookups
