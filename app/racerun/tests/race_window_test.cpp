#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/racerun/race_window.h"
#include "app/types/types.h"
#include "game/mainfsm/game_state.h"
#include "game/mainfsm/main_game_fsm.h"
#include "core/records/level_local_data.h"
#include "core/scenes/scene_loader.h"
#include "game/startup/core_service.h"
#include "game/startup/game_scopes.h"
#include "game/startup/game_starter_behaviour.h"
#include "engine/camera/camera.h"
#include "engine/core/layers.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/serialization/project_settings.h"
#include "engine/testing/world_fixture.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "race/contracts/race_state_type.h"
#include "race/level/level_race.h"
#include "tutorial/data/tutorial_local_data.h"
#include "vehicle/cameras/game_camera_service.h"

namespace app::racerun {
namespace {

using engine::input::KeyCode;
using engine::input::ScriptedInputBackend;
using foundation::injection::ServiceLocator;
using game::mainfsm::GameState;
using race::contracts::RaceStateType;
using race::level::LevelRaceStateManager;

// The game started to its menu with the window's stand-ins for the screens.
class RaceWindowKeys : public engine::testing::WorldFixture {
 protected:
  RaceWindowKeys() {
    engine::serialization::LoadProjectSettings(engine::testing::SourceDir() + "/content/project_settings.json");
    app::RegisterGameTypes();
    core::scenes::SceneLoader::RegisterMainScenesFromContent();
    game::startup::LevelLifetimeScope::InstallRace();
    auto& tutorials = foundation::localdata::Storage::GetData<tutorial::data::TutorialLocalData>();
    for (const char* id : {"ControllerSelection", "NewUserOpening", "OvertakeExplanation"}) tutorials.MarkCompleted(id);
    // The pace keeper: nobody drives, so it is lost after its cooldown.
    auto& levels = foundation::localdata::Storage::GetData<core::records::LevelLocalData>();
    levels.currentSeriesIndex = 1;
    levels.currentLevelIndex = 4;
    view = std::make_unique<RaceWindowView>();
  }
  ~RaceWindowKeys() override {
    view.reset();
    engine::Layers::ResetToDefaults();
  }

  bool FramesWithWorkers(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  static void Press(KeyCode key) { ScriptedInputBackend::Current().HoldKey(ScriptedInputBackend::NextFrame(), key, 1); }
  static game::mainfsm::MainGameFSM* Machine() {
    std::shared_ptr<game::startup::ICoreService> core;
    return ServiceLocator::TryResolve(core) ? core->GameFSM() : nullptr;
  }
  static std::shared_ptr<LevelRaceStateManager> Race() {
    game::mainfsm::MainGameFSM* machine = Machine();
    std::shared_ptr<LevelRaceStateManager> race;
    if (machine && machine->CurrentLevelContext)
      ServiceLocator::TryResolveFromScope(machine->CurrentLevelContext->levelScope, race);
    return race;
  }
  static bool InState(const std::shared_ptr<LevelRaceStateManager>& race, const RaceStateType& state) {
    return race && race->IsInState(state);
  }

  std::unique_ptr<RaceWindowView> view;
};

TEST_F(RaceWindowKeys, TheKeysMakeTheMenuPauseAndResultScreensCalls) {
  world->Scenes().LoadSceneAsync("Starter");
  ASSERT_TRUE(FramesWithWorkers(
      [] {
        return game::startup::GameStarterBehaviour::RunOutcome() !=
               game::startup::GameStarterBehaviour::Outcome::Running;
      },
      3000));
  ASSERT_EQ(Machine()->CurrentStateId(), GameState::MainMenu);

  // Enter in the menu plays the current level.
  Press(KeyCode::Return);
  ASSERT_TRUE(FramesWithWorkers([] { return InState(Race(), RaceStateType::ProgressState); }, 1500));
  std::shared_ptr<LevelRaceStateManager> race = Race();
  const std::string firstId = race->CurrentRaceId();
  // The race's vehicle camera is the one the level's camera service raised, on the main camera.
  EXPECT_NE(engine::camera::Camera::Main(), nullptr);
  std::shared_ptr<vehicle::cameras::GameCameraService> cameras;
  ASSERT_TRUE(ServiceLocator::TryResolveFromScope(Machine()->CurrentLevelContext->levelScope, cameras));
  ASSERT_NE(cameras->CurrentCamera(), nullptr);
  EXPECT_EQ(cameras->CurrentCamera()->GetCameraType(), vehicle::cameras::GameCameraType::VehicleCameraType);

  // Esc pauses; Esc again resumes through the countdown.
  Press(KeyCode::Escape);
  ASSERT_TRUE(FramesUntil([&race] { return InState(race, RaceStateType::PauseState); }, 5));
  Press(KeyCode::Escape);
  ASSERT_TRUE(FramesUntil([&race] { return InState(race, RaceStateType::RaceCountdownState); }, 5));

  // Lost (nobody drives; the continue offer declined): Enter restarts the level with a new race.
  ASSERT_TRUE(FramesUntil(
      [&race] {
        if (InState(race, RaceStateType::PreFailState)) race->GiveUpAtPreFail();
        return InState(race, RaceStateType::EndState);
      },
      60 * 120));
  ASSERT_EQ(race->CurrentRace()->Result.Outcome, race::contracts::RaceOutcome::Lose);
  Press(KeyCode::Return);
  ASSERT_TRUE(FramesWithWorkers(
      [&race] { return Race() && Race() != race && InState(Race(), RaceStateType::ProgressState); }, 1500));
  EXPECT_TRUE(InState(race, RaceStateType::UnloadState));
  EXPECT_NE(Race()->CurrentRaceId(), firstId);
  EXPECT_TRUE(log.Contains("\"source\": \"RestartAfterFail\""));

  // Backspace mid-race pauses, as the pause screen's leave button is pressed from a pause, and
  // goes back to the menu with the level scope gone.
  race = Race();
  Press(KeyCode::Backspace);
  ASSERT_TRUE(FramesWithWorkers([] { return Machine()->CurrentStateId() == GameState::MainMenu; }, 3000));
  EXPECT_TRUE(InState(race, RaceStateType::UnloadState));
  game::startup::LevelLifetimeScope* scope = nullptr;
  EXPECT_FALSE(ServiceLocator::TryGetScope(scope));
}

}  // namespace
}  // namespace app::racerun
