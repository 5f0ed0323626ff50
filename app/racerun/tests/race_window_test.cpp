/*
 * Plays the game without a window, from the start scene through a pause, a lost race and a restart
 * back to the main menu. The fixture puts settings, types, scenes and saved progress in place; the
 * test then repeats one pattern: wait until a button can be used, tap it, wait for the race state
 * it should lead to. Input goes through the scripted backend and takes effect only as frames are
 * stepped. The parts run in one test because each starts from the state the one before it left.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/racerun/race_window.h"
#include "app/racerun/tests/race_lookups.h"
#include "app/types/types.h"
#include "game/mainfsm/game_state.h"
#include "game/mainfsm/main_game_fsm.h"
#include "core/records/level_local_data.h"
#include "core/scenes/scene_loader.h"
#include "game/startup/core_service.h"
#include "game/startup/game_scopes.h"
#include "game/startup/game_starter_behaviour.h"
#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/canvas.h"
#include "ui/garage/garage_vehicle_selector_screen.h"
#include "ui/hud/level_screen.h"
#include "ui/screens/level_pause_screen.h"
#include "ui/screens/main_menu_screens.h"
#include "ui/screens/race_result_screens.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_provider.h"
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
using race_lookups::InState;
using race_lookups::Machine;
using race_lookups::Race;
using race_lookups::Screen;

// The game started to its menu, played as a player with only a pointer: taps on the screens'
// buttons, and Esc as the pause button's shortcut.
class RaceWindowTaps : public engine::testing::WorldFixture {
 protected:
  RaceWindowTaps() {
    engine::serialization::LoadProjectSettings(engine::testing::SourceDir() + "/content/project_settings.json");
    app::RegisterGameTypes();
    core::scenes::SceneLoader::RegisterMainScenesFromContent();
    game::startup::LevelLifetimeScope::InstallRace();
    // Marked as done before the start scene loads, so the run begins as one for a player who has
    // been through them.
    auto& tutorials = foundation::localdata::Storage::GetData<tutorial::data::TutorialLocalData>();
    for (const char* id : {"ControllerSelection", "NewUserOpening", "OvertakeExplanation"}) tutorials.MarkCompleted(id);
    // The pace keeper: nobody drives, so it is lost after its cooldown.
    auto& levels = foundation::localdata::Storage::GetData<core::records::LevelLocalData>();
    levels.currentSeriesIndex = 1;
    levels.currentLevelIndex = 4;
    view = std::make_unique<RaceWindowView>();
  }
  ~RaceWindowTaps() override {
    // The view is destroyed before the layers change under it; the base fixture is torn down after
    // both.
    view.reset();
    engine::Layers::ResetToDefaults();
  }

  // Steps frames with a real pause of 0.2 ms after each, because worker threads need wall-clock
  // time and stepped frames alone pass too fast for them: 3000 frames give them at least 0.6 s.
  // The condition is asked before each frame and once more at the end, so one met by the last
  // frame still counts.
  bool FramesWithWorkers(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  // A finger on the middle of the button, as the screen draws it.
  void Tap(engine::Component* target) {
    // A fatal assertion here leaves only Tap; the test that called it goes on with its next line.
    ASSERT_NE(target, nullptr);
    auto* rect = target->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // The rect is in canvas units and the tap in screen units. With a scale of 1.5, a button
    // centred at (400, 300) is tapped at (600, 450).
    const float scale = rect->GetCanvas()->ScaleFactor();
    const engine::Vector2 at = rect->CanvasRect().center() * scale;
    // Queued for a frame that has not run yet. The frames stepped after it deliver it, so a caller
    // can check the outcome straight away.
    ScriptedInputBackend::Current().Tap(ScriptedInputBackend::NextFrame(), 0, {at.x, at.y});
    Frames(3);
  }
  // Unlike Tap this steps no frame: the key does nothing until the caller runs some, as the waits
  // after each Press do.
  static void Press(KeyCode key) { ScriptedInputBackend::Current().HoldKey(ScriptedInputBackend::NextFrame(), key, 1); }

  std::unique_ptr<RaceWindowView> view;
};

TEST_F(RaceWindowTaps, ARaceIsPlayedWithTheScreensButtons) {
  using ui::screens::LevelScreenType;
  world->Scenes().LoadSceneAsync("Starter");
  ASSERT_TRUE(FramesWithWorkers(
      [] {
        // Any outcome but Running ends the wait, a failed start included; the MainMenu check after
        // it tells them apart.
        return game::startup::GameStarterBehaviour::RunOutcome() !=
               game::startup::GameStarterBehaviour::Outcome::Running;
      },
      3000));
  ASSERT_EQ(Machine()->CurrentStateId(), GameState::MainMenu);
  // Made only when the loaded scenes brought none, so that there are never two made side by side.
  if (!world->FindObjectOfType<engine::ui::EventSystem>())
    engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();

  // The menu's play button plays the current level.
  auto* garage = world->FindObjectOfType<ui::garage::GarageVehicleSelectorScreen>();
  ASSERT_NE(garage, nullptr);
  // The button reference may still be unset in the first frames, so it is tested before it is
  // followed.
  ASSERT_TRUE(FramesUntil([garage] { return garage->_playButton && garage->_playButton->IsInteractable(); }, 600));
  Tap(garage->_playButton.Get());
  ASSERT_TRUE(FramesWithWorkers([] { return InState(Race(), RaceStateType::ProgressState); }, 1500));
  // Kept across the restart further down: this pointer holds the first race's manager alive, so
  // its last state can still be read once the game has moved on.
  std::shared_ptr<LevelRaceStateManager> race = Race();
  const std::string firstId = race->CurrentRaceId();
  EXPECT_NE(engine::camera::Camera::Main(), nullptr);
  std::shared_ptr<vehicle::cameras::GameCameraService> cameras;
  // The camera service belongs to the level's scope, so it can be asked for only while a level is
  // loaded.
  ASSERT_TRUE(ServiceLocator::TryResolveFromScope(Machine()->CurrentLevelContext->levelScope, cameras));
  ASSERT_NE(cameras->CurrentCamera(), nullptr);
  EXPECT_EQ(cameras->CurrentCamera()->GetCameraType(), vehicle::cameras::GameCameraType::VehicleCameraType);

  // The pause button pauses; the pause screen's resume resumes through the countdown.
  auto* level = Screen<ui::hud::LevelScreen>(LevelScreenType::LevelScreen);
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(FramesUntil([level] { return level->settingsButton->IsInteractable(); }, 600));
  Tap(level->settingsButton.Get());
  // No wait is needed: Tap has already stepped three frames, and the pause must have taken hold
  // within them.
  ASSERT_TRUE(InState(race, RaceStateType::PauseState));
  auto* pause = Screen<ui::screens::LevelPauseScreen>(LevelScreenType::LevelPauseScreen);
  ASSERT_NE(pause, nullptr);
  ASSERT_TRUE(pause->IsOpen());
  Tap(pause->resumeButton.Get());
  // The countdown has to be seen itself. A resume that went straight back to ProgressState would
  // fail here, although the later wait would accept it.
  ASSERT_TRUE(FramesUntil([&race] { return InState(race, RaceStateType::RaceCountdownState); }, 5));
  EXPECT_FALSE(pause->IsOpen());
  ASSERT_TRUE(FramesUntil([&race] { return InState(race, RaceStateType::ProgressState); }, 600));

  // Esc is the same pause button, and on the pause screen its resume button.
  ASSERT_TRUE(FramesUntil([level] { return level->settingsButton->IsInteractable(); }, 600));
  Press(KeyCode::Escape);
  ASSERT_TRUE(FramesUntil([&race] { return InState(race, RaceStateType::PauseState); }, 5));
  Press(KeyCode::Escape);
  ASSERT_TRUE(FramesUntil([&race] { return InState(race, RaceStateType::RaceCountdownState); }, 5));

  // Lost (nobody drives; the offer to continue given up on its screen): the defeat screen's
  // continue restarts the level with a new race.
  ASSERT_TRUE(FramesUntil(
      [&] {
        // The condition also plays the player's part: whenever the offer is open while it is
        // asked, it is turned down. The limit is 7200 frames, two minutes of play at 60 frames a
        // second.
        if (auto* preFail = Screen<ui::screens::PreFailScreen>(LevelScreenType::PreFailScreen);
            preFail && preFail->IsOpen())
          Tap(preFail->failButton.Get());
        return InState(race, RaceStateType::EndState);
      },
      60 * 120));
  ASSERT_EQ(race->CurrentRace()->Result.Outcome, race::contracts::RaceOutcome::Lose);
  auto* defeat = Screen<ui::screens::RaceDefeatScreen>(LevelScreenType::RaceDefeatScreen);
  ASSERT_NE(defeat, nullptr);
  ASSERT_TRUE(FramesUntil([defeat] { return defeat->IsOpen(); }, 60 * 20));
  Tap(defeat->continueButton.Get());
  // Between the two levels Race may give the old manager or none, so the wait asks for one that
  // exists, differs and is under way. Since the test still owns the old manager, a new one cannot
  // sit at its address, and unequal pointers do mean a new race.
  ASSERT_TRUE(FramesWithWorkers(
      [&race] { return Race() && Race() != race && InState(Race(), RaceStateType::ProgressState); }, 1500));
  EXPECT_TRUE(InState(race, RaceStateType::UnloadState));
  EXPECT_NE(Race()->CurrentRaceId(), firstId);
  EXPECT_TRUE(log.Contains("\"source\": \"RestartAfterFail\""));

  // The pause screen's main menu button goes back to the menu with the level scope gone.
  race = Race();
  // The raw screen pointers own nothing, so those from before the restart are not used again; the
  // race and its screens are looked up anew.
  level = Screen<ui::hud::LevelScreen>(LevelScreenType::LevelScreen);
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(FramesUntil([level] { return level->settingsButton->IsInteractable(); }, 600));
  Tap(level->settingsButton.Get());
  pause = Screen<ui::screens::LevelPauseScreen>(LevelScreenType::LevelPauseScreen);
  ASSERT_NE(pause, nullptr);
  Tap(pause->mainMenuButton.Get());
  ASSERT_TRUE(FramesWithWorkers([] { return Machine()->CurrentStateId() == GameState::MainMenu; }, 3000));
  EXPECT_TRUE(InState(race, RaceStateType::UnloadState));
  // The pointer's type says which kind of scope is asked for.
  game::startup::LevelLifetimeScope* scope = nullptr;
  EXPECT_FALSE(ServiceLocator::TryGetScope(scope));
}

}  // namespace
}  // namespace app::racerun
