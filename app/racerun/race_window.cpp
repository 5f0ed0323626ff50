#include "app/racerun/race_window.h"

#include <cstdio>
#include <exception>

#include "core/level/runtime/level_creation_service.h"
#include "core/level/runtime/level_start_context.h"
#include "game/mainfsm/game_state.h"
#include "game/mainfsm/main_game_fsm.h"
#include "game/startup/core_service.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/tasks/cancellation.h"
#include "foundation/fsm/base_fsm.h"
#include "foundation/injection/service_locator.h"
#include "race/contracts/race_state_type.h"
#include "race/level/level_race.h"

namespace app::racerun {

using foundation::injection::ServiceLocator;
using race::contracts::RaceStateType;

namespace {

game::mainfsm::MainGameFSM* Machine() {
  std::shared_ptr<game::startup::ICoreService> core;
  return ServiceLocator::TryResolve(core) ? core->GameFSM() : nullptr;
}

// The race of the level being played, from its scope.
std::shared_ptr<race::level::LevelRaceStateManager> CurrentRace() {
  game::mainfsm::MainGameFSM* machine = Machine();
  if (!machine || !machine->CurrentLevelContext) return nullptr;
  std::shared_ptr<race::level::LevelRaceStateManager> race;
  ServiceLocator::TryResolveFromScope(machine->CurrentLevelContext->levelScope, race);
  return race;
}

}  // namespace

RaceWindowView::RaceWindowView() {
  using game::mainfsm::GameState;
  _states = foundation::fsm::BaseFSM<GameState>::OnAnyStateEntered.SubscribeScoped([this](const GameState& state) {
    _inMenu = state == GameState::MainMenu;
    if (_inMenu) std::printf("%s\n", kMenuKeysLine);
    if (state == GameState::GamePlay) OnGamePlay();
  });
  _keysHook = engine::World::Current().AddHook(engine::LoopHook::Update, [this] { OnKeys(); });
}

RaceWindowView::~RaceWindowView() {
  if (_keysHook >= 0) engine::World::Current().RemoveHook(_keysHook);
}

// What the level shows comes with its map scene; the window only says which keys stand in for
// the screens.
void RaceWindowView::OnGamePlay() { std::printf("%s\n", kRaceKeysLine); }

void RaceWindowView::OnKeys() {
  using engine::input::Input;
  using engine::input::KeyCode;
  if (*_busy) return;
  game::mainfsm::MainGameFSM* machine = Machine();
  if (!machine) return;
  // Each key starts the call a screen's button would make; a load waits for the one before.
  auto run = [this](engine::Task<> task) {
    *_busy = true;
    struct Done {
      static engine::Task<> After(engine::Task<> t, std::shared_ptr<bool> busy) {
        try {
          co_await t;
        } catch (const engine::OperationCanceledError&) {
          // The world ended under the load: nothing failed.
        } catch (const std::exception& e) {
          engine::Debug::LogError(std::string("RaceWindow:: ") + e.what());
        }
        *busy = false;
      }
    };
    Done::After(std::move(task), _busy).Forget();
  };
  if (_inMenu && machine->CurrentStateId() == game::mainfsm::GameState::MainMenu) {
    if (!Input::GetKeyDown(KeyCode::Return)) return;
    struct Play {
      static engine::Task<> Run(game::mainfsm::MainGameFSM* m) {
        auto creation = ServiceLocator::Resolve<core::level::LevelCreationService>();
        if (!creation) co_return;
        engine::Task<std::shared_ptr<core::level::LevelStartContext>> make = creation->CreateProgressionLevel();
        std::shared_ptr<core::level::LevelStartContext> context = co_await make;
        engine::Task<bool> load = m->LoadLevel(context, core::level::LevelStartType::Main);
        co_await load;
      }
    };
    run(Play::Run(machine));
    return;
  }
  if (machine->CurrentStateId() != game::mainfsm::GameState::GamePlay) return;
  std::shared_ptr<race::level::LevelRaceStateManager> race = CurrentRace();
  if (!race) return;
  if (Input::GetKeyDown(KeyCode::Escape)) {
    if (race->IsInState(RaceStateType::PauseState)) race->ResumeRace();
    else race->PauseRace();
  } else if (Input::GetKeyDown(KeyCode::Return) && race->IsInState(RaceStateType::EndState) && race->CurrentRace()) {
    const bool won = race->CurrentRace()->Result.Outcome == race::contracts::RaceOutcome::Win;
    run(won ? race->LoadNextRace() : race->ReloadRace(static_cast<int>(core::level::LevelStartType::RestartAfterFail)));
  } else if (Input::GetKeyDown(KeyCode::Backspace)) {
    // As the pause screen's leave button: from a pause, so the race may unload.
    if (!race->IsInState(RaceStateType::EndState) && !race->IsInState(RaceStateType::PauseState)) race->PauseRace();
    run(machine->LoadMainMenu());
  }
}

}  // namespace app::racerun
