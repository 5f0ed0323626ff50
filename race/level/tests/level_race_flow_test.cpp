#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/types/types.h"
#include "core/level/level_data.h"
#include "core/level/runtime/level_creation_service.h"
#include "core/level/runtime/level_start_context.h"
#include "game/mainfsm/game_state.h"
#include "game/mainfsm/main_game_fsm.h"
#include "core/records/level_local_data.h"
#include "core/scenes/scene_loader.h"
#include "game/startup/core_service.h"
#include "game/startup/game_bootstrapper.h"
#include "game/startup/game_scopes.h"
#include "game/startup/game_starter_behaviour.h"
#include "game/startup/plain_game_screens.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/serialization/project_settings.h"
#include "engine/testing/world_fixture.h"
#include "foundation/fsm/base_fsm.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "race/contracts/race_state_type.h"
#include "race/level/level_race.h"
#include "tutorial/data/tutorial_local_data.h"

namespace race::level {
namespace {

using contracts::RaceStateType;
using foundation::injection::ServiceLocator;
using foundation::localdata::Storage;
using game::mainfsm::GameState;

// The game as it starts: content, types, the start scene, the main game state machine, and the
// race installed into every level scope.
class LevelRaceFlow : public engine::testing::WorldFixture {
 protected:
  LevelRaceFlow() {
    engine::serialization::LoadProjectSettings(engine::testing::SourceDir() + "/content/project_settings.json");
    app::RegisterGameTypes();
    core::scenes::SceneLoader::RegisterMainScenesFromContent();
    game::startup::LevelLifetimeScope::InstallRace();
    screens = std::make_shared<game::startup::PlainGameScreens>();
    game::startup::GameBootstrapper::SetScreens(screens);
    states = foundation::fsm::BaseFSM<GameState>::OnAnyStateEntered.SubscribeScoped(
        [this](const GameState& s) { stateLog.push_back(s.EnumName()); });
    // A returning player whose progression stands at its pace keeper level.
    auto& tutorials = Storage::GetData<tutorial::data::TutorialLocalData>();
    for (const char* id : {"ControllerSelection", "NewUserOpening", "OvertakeExplanation"}) tutorials.MarkCompleted(id);
    auto& levels = Storage::GetData<core::records::LevelLocalData>();
    levels.currentSeriesIndex = 1;
    levels.currentLevelIndex = 4;
  }
  ~LevelRaceFlow() override { engine::Layers::ResetToDefaults(); }

  // The flags read their cache on a worker: each frame leaves it a moment of real time.
  bool FramesWithWorkers(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  static game::mainfsm::MainGameFSM* Machine() {
    std::shared_ptr<game::startup::ICoreService> core;
    return ServiceLocator::TryResolve(core) ? core->GameFSM() : nullptr;
  }
  static bool LevelScopeActive() {
    game::startup::LevelLifetimeScope* scope = nullptr;
    return ServiceLocator::TryGetScope(scope);
  }

  // Start-up to the menu.
  void StartToMenu() {
    using Outcome = game::startup::GameStarterBehaviour::Outcome;
    world->Scenes().LoadSceneAsync("Starter");
    ASSERT_TRUE(
        FramesWithWorkers([] { return game::startup::GameStarterBehaviour::RunOutcome() != Outcome::Running; }, 3000));
    ASSERT_EQ(game::startup::GameStarterBehaviour::RunOutcome(), Outcome::MainMenu);
    ASSERT_NE(Machine(), nullptr);
  }
  // The menu's play button: the player's current progression level.
  std::shared_ptr<core::level::LevelStartContext> PlayCurrentLevel() {
    auto creation = ServiceLocator::Resolve<core::level::LevelCreationService>();
    if (!creation) return nullptr;
    auto make = creation->CreateProgressionLevel();
    if (!FramesUntil([&make] { return make.IsCompleted(); }, 600)) return nullptr;
    std::shared_ptr<core::level::LevelStartContext> context = make.Result();
    auto load = Machine()->LoadLevel(context, core::level::LevelStartType::Main);
    if (!FramesUntil([&load] { return load.IsCompleted(); }, 1200) || !load.Result()) return nullptr;
    return context;
  }

  std::shared_ptr<game::startup::PlainGameScreens> screens;
  std::vector<std::string> stateLog;
  engine::Subscription states;
};

TEST_F(LevelRaceFlow, FromTheMenuThroughTheLevelsRaceAndBackToTheMenu) {
  ASSERT_NO_FATAL_FAILURE(StartToMenu());
  game::mainfsm::MainGameFSM* machine = Machine();
  EXPECT_FALSE(LevelScopeActive());
  stateLog.clear();
  std::shared_ptr<core::level::LevelStartContext> context = PlayCurrentLevel();
  ASSERT_NE(context, nullptr);
  ASSERT_EQ(context->levelData->raceData.raceType, core::level::RaceType::PaceKeeper);
  EXPECT_EQ(stateLog, (std::vector<std::string>{"LoadGameScene", "GamePlay"}));

  // The game-play state started the race the level scope holds as its entry point.
  ASSERT_TRUE(LevelScopeActive());
  std::shared_ptr<core::level::ILevelRace> entry;
  ASSERT_TRUE(ServiceLocator::TryResolveFromScope(context->levelScope, entry));
  std::shared_ptr<LevelRaceStateManager> race;
  ASSERT_TRUE(ServiceLocator::TryResolveFromScope(context->levelScope, race));
  EXPECT_EQ(context->raceStateManager.lock(), entry);
  EXPECT_EQ(entry.get(), static_cast<core::level::ILevelRace*>(race.get()));
  EXPECT_GE(context->levelScope->GetContainer()->TickableCount(), 1u);
  const std::string raceId = race->CurrentRaceId();
  ASSERT_EQ(raceId.size(), 36u);
  EXPECT_TRUE(log.Contains("level_start"));
  EXPECT_TRUE(log.Contains("\"race_id\": \"" + raceId + "\""));
  EXPECT_TRUE(log.Contains("\"source\": \"Main\""));

  // Nobody drives: the pace keeper is lost once the car stays under the minimum speed; the
  // continue offer is declined as a player may.
  ASSERT_TRUE(FramesUntil(
      [&race] {
        if (race->IsInState(RaceStateType::PreFailState)) race->GiveUpAtPreFail();
        return race->IsInState(RaceStateType::EndState);
      },
      60 * 120));
  EXPECT_FALSE(race->HasLoadFailed());
  EXPECT_NE(race->PlayerCar(), nullptr);
  EXPECT_EQ(race->CurrentRace()->Result.Outcome, contracts::RaceOutcome::Lose);
  EXPECT_TRUE(log.Contains("level_complete"));

  // The result screens reach this race's result through the level scope's host.
  std::shared_ptr<contracts::IRaceResultHost> host;
  ASSERT_TRUE(ServiceLocator::TryResolveFromScope(context->levelScope, host));
  EXPECT_EQ(host->CurrentResult(), &race->CurrentRace()->Result);
  std::shared_ptr<contracts::IRacePauseSettings> settings;
  ASSERT_TRUE(ServiceLocator::TryResolveFromScope(context->levelScope, settings));

  // Leaving for the menu (the result screen's button) quits the race through the level's
  // unload and ends its scope.
  stateLog.clear();
  host->LoadMainMenu();
  host.reset();
  ASSERT_TRUE(FramesWithWorkers([machine] { return machine->CurrentStateId() == GameState::MainMenu; }, 3000));
  EXPECT_EQ(stateLog, (std::vector<std::string>{"LoadMainMenuScene", "MainMenu"}));
  EXPECT_EQ(machine->CurrentStateId(), GameState::MainMenu);
  EXPECT_TRUE(race->IsInState(RaceStateType::UnloadState));
  EXPECT_EQ(race->PlayerCar(), nullptr);
  EXPECT_FALSE(LevelScopeActive());
  EXPECT_FALSE(context->levelScope);
  // A lost progression level leaves the saved progress where it was.
  const auto& levels = Storage::GetData<core::records::LevelLocalData>();
  EXPECT_EQ(levels.currentSeriesIndex, 1);
  EXPECT_EQ(levels.currentLevelIndex, 4);

  // The ended scope took its race with it: the context the flow still holds does not keep it.
  std::weak_ptr<LevelRaceStateManager> gone = race;
  race.reset();
  entry.reset();
  EXPECT_TRUE(gone.expired());
  EXPECT_TRUE(context->raceStateManager.expired());
}

// A level left while its race still runs (no pause, so the race refuses its own unload) still
// takes the race's cars and traffic with its scope.
TEST_F(LevelRaceFlow, ALevelLeftMidRaceTakesTheRacesCarsAndTrafficWithIt) {
  ASSERT_NO_FATAL_FAILURE(StartToMenu());
  std::shared_ptr<core::level::LevelStartContext> context = PlayCurrentLevel();
  ASSERT_NE(context, nullptr);
  std::shared_ptr<LevelRaceStateManager> race;
  ASSERT_TRUE(ServiceLocator::TryResolveFromScope(context->levelScope, race));
  ASSERT_TRUE(FramesUntil([&race] { return race->IsInState(RaceStateType::ProgressState); }, 1200));
  ASSERT_NE(race->PlayerCar(), nullptr);
  ASSERT_NE(race->TrafficSpawner(), nullptr);
  auto back = Machine()->LoadMainMenu();
  ASSERT_TRUE(FramesWithWorkers([&back] { return back.IsCompleted(); }, 3000));
  EXPECT_EQ(Machine()->CurrentStateId(), GameState::MainMenu);
  EXPECT_FALSE(LevelScopeActive());
  EXPECT_EQ(race->PlayerCar(), nullptr);
  EXPECT_EQ(race->TrafficSpawner(), nullptr);
  EXPECT_EQ(engine::GameObject::Find("TrafficManager"), nullptr);
  std::weak_ptr<LevelRaceStateManager> gone = race;
  race.reset();
  EXPECT_TRUE(gone.expired());
}

}  // namespace
}  // namespace race::level
