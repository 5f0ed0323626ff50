#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/newplayer/scripted_tutorial_player.h"
#include "core/records/currency_data.h"
#include "core/records/user_data.h"
#include "core/records/vehicle_control_data.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/startup/game_scopes.h"
#include "game/startup/tests/flow_fixture.h"
#include "race/contracts/race_events.h"
#include "tutorial/data/tutorial_local_data.h"
#include "ui/garage/garage_vehicle_selector_screen.h"
#include "ui/tutorial_popups/tutorial_popups.h"

namespace {

using app::newplayer::ScriptedTutorialPlayer;
using foundation::localdata::Storage;
using game::mainfsm::GameState;
using game::startup::GameStarterBehaviour;
using Outcome = GameStarterBehaviour::Outcome;

class NewPlayerJourney : public flow_test::FlowFixture {
 protected:
  // The level's race, as the game installs it.
  NewPlayerJourney() { game::startup::LevelLifetimeScope::InstallRace(); }
  // Plays until the start tutorials are saved done, tapping as the scripted player does.
  bool PlayTheStartTutorials(ScriptedTutorialPlayer& player, int maxFrames = 9000) {
    return FramesUntilWithWorkers(
        [&] {
          player.Step();
          return ScriptedTutorialPlayer::StartTutorialsDone();
        },
        maxFrames);
  }
  std::vector<std::string> lines;
};

// A brand-new player from the first start: the three tutorials, each step shown and saved; then
// the garage, where the player buys the second car, selects it and starts a race with it.
TEST_F(NewPlayerJourney, FromTheFirstStartThroughTheTutorialsToARaceInABoughtCar) {
  ASSERT_TRUE(StartGame());
  ASSERT_EQ(GameStarterBehaviour::RunOutcome(), Outcome::TutorialLevel);
  ScriptedTutorialPlayer player([this](const std::string& line) { lines.push_back(line); }, /*auto-gas arrows*/ 1);
  ASSERT_TRUE(PlayTheStartTutorials(player));

  const std::vector<std::string> expected = {"tutorial step shown: NewUserOpening.1.1.0",
                                             "tutorial tap: continue",
                                             "tutorial step completed: NewUserOpening.1.1.0",
                                             "tutorial step shown: ControllerSelection.1.1.0",
                                             "tutorial tap: auto-gas arrows",
                                             "tutorial step completed: ControllerSelection.1.1.0",
                                             "tutorial step shown: ControllerSelection.2.1.2",
                                             "tutorial tap: continue",
                                             "tutorial step completed: ControllerSelection.2.1.2",
                                             "tutorial step shown: OvertakeExplanation.1.1.0",
                                             "tutorial step completed: OvertakeExplanation.1.1.0",
                                             "tutorial step shown: OvertakeExplanation.1.2.0",
                                             "tutorial tap: continue",
                                             "tutorial step completed: OvertakeExplanation.1.2.0"};
  EXPECT_EQ(lines, expected);
  // What is saved: the chosen controls, each tutorial completed with its last checkpoint.
  EXPECT_EQ(Storage::GetData<core::records::VehicleControlData>().currentController,
            vehicle::inputtypes::ControllerType::AutoGasArrows2);
  auto& tutorials = Storage::GetData<tutorial::data::TutorialLocalData>();
  EXPECT_EQ(tutorials.GetSaveData("ControllerSelection")->lastPlayedCheckpoint, 1);
  EXPECT_EQ(tutorials.GetSaveData("ControllerSelection")->checkpointSelectedConditionIndex, 1);
  // What is reported: each step and each tutorial.
  EXPECT_EQ(log.CountContaining("tutorial_step_completed"), 5);
  EXPECT_TRUE(log.Contains("\"step_id\": \"ControllerSelection.2.1.2\""));
  EXPECT_TRUE(log.Contains("\"is_last_step\": 1"));
  for (const char* id : {"NewUserOpening", "ControllerSelection", "OvertakeExplanation"})
    EXPECT_TRUE(log.Contains(std::string("\"tutorial_id\": \"") + id + "\"")) << id;
  // The race goes on after the last explanation.
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);

  // Into the garage, as the pause screen's leave button goes.
  auto* machine = Machine();
  ASSERT_NE(machine, nullptr);
  auto leave = machine->LoadMainMenu();
  ASSERT_TRUE(FramesUntilWithWorkers(
      [&] { return machine->CurrentStateId() == GameState::MainMenu && machine->IsMenuReady; }, 3000));
  auto* garage = world->FindObjectOfType<ui::garage::GarageVehicleSelectorScreen>();
  ASSERT_NE(garage, nullptr);
  auto& coins = Storage::GetData<core::records::CurrencyData>();
  coins.CoinCurrencyAmount = 20000;
  coins.SaveData();
  garage->OnRightClicked();
  ASSERT_TRUE(FramesUntilWithWorkers([&] { return !garage->IsLoadingVehicle(); }, 600));
  garage->OnPurchaseClicked();
  EXPECT_EQ(coins.CoinCurrencyAmount, 5000);
  auto& user = Storage::GetData<core::records::UserData>();
  EXPECT_NE(std::find(user.ownedVehicleIds.begin(), user.ownedVehicleIds.end(), "Roadster"),
            user.ownedVehicleIds.end());

  bool raceStarted = false;
  engine::Subscription started =
      race::contracts::RaceEvents::OnRaceStarted.SubscribeScoped([&raceStarted] { raceStarted = true; });
  garage->OnSelectVehicleButtonClicked();
  EXPECT_EQ(user.lastSelectedVehicleId, "Roadster");
  ASSERT_TRUE(FramesUntilWithWorkers([&] { return raceStarted; }, 3000));
  EXPECT_EQ(machine->CurrentStateId(), GameState::GamePlay);
  ASSERT_TRUE(machine->CurrentLevelContext);
  EXPECT_TRUE(machine->CurrentLevelContext->IsProgressionLevel());
  // The tutorials ran once: the progression race starts none.
  EXPECT_EQ(log.CountContaining("Tutorial NewUserOpening Started!"), 1);
}

// A start after a run that stopped between the tutorials: what is done is skipped and said,
// the rest is played.
TEST_F(NewPlayerJourney, ASecondStartSkipsTheCompletedTutorials) {
  auto& tutorials = Storage::GetData<tutorial::data::TutorialLocalData>();
  tutorials.SetDefaultData(tutorials);
  tutorials.MarkCompleted("NewUserOpening");
  ASSERT_TRUE(StartGame());
  ASSERT_EQ(GameStarterBehaviour::RunOutcome(), Outcome::TutorialLevel);
  ScriptedTutorialPlayer player([this](const std::string& line) { lines.push_back(line); }, /*manual arrows*/ 0);
  ASSERT_TRUE(PlayTheStartTutorials(player));
  EXPECT_TRUE(log.Contains("Tutorial NewUserOpening already completed"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "tutorial step shown: NewUserOpening.1.1.0"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "tutorial step shown: ControllerSelection.2.1.5"), 1);
  EXPECT_EQ(Storage::GetData<core::records::VehicleControlData>().currentController,
            vehicle::inputtypes::ControllerType::ManualArrows);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// A tutorial that fails halfway (here a saved controller that names no scheme, with no choice
// offered) stops the chain, is said, and the race it froze goes on.
TEST_F(NewPlayerJourney, AFailingTutorialNeverLeavesTheRaceFrozen) {
  ASSERT_TRUE(StartGame());
  ASSERT_EQ(GameStarterBehaviour::RunOutcome(), Outcome::TutorialLevel);
  ScriptedTutorialPlayer player([this](const std::string& line) { lines.push_back(line); });
  ASSERT_TRUE(FramesUntilWithWorkers(
      [&] {
        player.Step();
        return !lines.empty();
      },
      3000));
  auto* select = world->FindObjectOfType<ui::tutorial_popups::ControllerSelectPopup>();
  ASSERT_NE(select, nullptr);
  engine::Object::DestroyImmediate(select->GetGameObject());
  Storage::GetData<core::records::VehicleControlData>().currentController =
      static_cast<vehicle::inputtypes::ControllerType>(4);
  ASSERT_TRUE(FramesUntilWithWorkers(
      [&] {
        player.Step();
        return log.Contains("GameStarterBehaviour:: the start tutorials stopped");
      },
      3000));
  EXPECT_TRUE(Storage::GetData<tutorial::data::TutorialLocalData>().AreAllCompleted({"NewUserOpening"}));
  EXPECT_FALSE(Storage::GetData<tutorial::data::TutorialLocalData>().AreAllCompleted({"ControllerSelection"}));
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
