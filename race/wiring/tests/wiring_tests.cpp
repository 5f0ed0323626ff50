/*
 * Checks the wiring between the race and the level data, the saved records and the screens. The
 * first tests convert a level and write records, then read the results back. The later ones drive
 * the screen adapter: first without any provider, then with a provider holding two screens, and
 * last through the pre-fail screen's button events. Storage, the screen callback and the events
 * are static, so the fixture and the tests reset or scope them to stay independent.
 */
#include <gtest/gtest.h>

#include "core/level/level_data.h"
#include "core/records/currency_data.h"
#include "core/records/level_local_data.h"
#include "core/records/types.h"
#include "engine/assets/resources.h"
#include "engine/testing/world_fixture.h"
#include "foundation/localdata/storage.h"
#include "race/wiring/race_level_adapters.h"

namespace race::wiring {
namespace {

using foundation::localdata::Storage;

class WiringTest : public engine::testing::WorldFixture {
 protected:
  WiringTest() {
    core::records::RegisterRecordsTypes();
    engine::assets::Resources::SetRoot(engine::testing::SourceDir() + "/content/resources");
    // Storage outlives a test, so it is reset on both sides: before, to start from nothing cached,
    // and after, to leave nothing for the next test.
    Storage::Reset();
  }
  ~WiringTest() override { Storage::Reset(); }
};

TEST_F(WiringTest, ALevelsRaceDataReachesTheRaceUnchanged) {
  core::level::LevelData level;
  level.levelName = "Progression_3";
  level.weatherConditions.rainy = true;
  level.mainPlayerStartPosition.laneIndex = 1;
  level.mainPlayerStartPosition.waypointIndex = 40;
  level.raceData.raceType = core::level::RaceType::KnockOut;
  level.raceData.timeLimit = 45;
  level.raceData.minScoreTarget = 300;
  // Two checkpoints, of which only the last gets a position. The finish position expected below is
  // (0, 0, 900), so it must come from the last checkpoint and not from the first.
  level.raceData.checkpoints.resize(2);
  level.raceData.checkpoints[1].position = {0, 0, 900};
  core::level::AIOpponentData opponent;
  opponent.opponentVehicle.vehicleId = "Muscle";
  opponent.opponentPower = 75;
  level.raceData.opponentSpawnPoints.push_back(opponent);

  const contracts::RaceLevelData race = ToRaceLevelData(level);
  EXPECT_EQ(race.levelName, "Progression_3");
  EXPECT_TRUE(race.rainy);
  EXPECT_EQ(race.mainPlayerStartPosition.waypointIndex, 40);
  EXPECT_EQ(race.raceData.raceType, contracts::RaceType::KnockOut);
  EXPECT_EQ(race.raceData.timeLimit, 45);
  EXPECT_EQ(race.raceData.minScoreTarget, 300);
  EXPECT_EQ(race.raceData.GetFinishPosition(), engine::Vector3(0, 0, 900));
  ASSERT_EQ(race.raceData.opponentSpawnPoints.size(), 1u);
  EXPECT_EQ(race.raceData.opponentSpawnPoints[0].vehicleId, "Muscle");
  EXPECT_EQ(race.raceData.opponentSpawnPoints[0].opponentPower, 75);
}

TEST_F(WiringTest, TheRaceWritesCoinsAndProgressIntoTheSavedRecords) {
  SavedRecordsForRace records;
  records.AddCoins(12);
  records.AddLoop(9);
  records.SetMaxLevel("Loop", 2, 0);
  // Without this reset the reads below could be answered from memory and would not show that the
  // adapter had saved anything.
  Storage::Reset();  // read back from the store
  EXPECT_EQ(Storage::GetData<core::records::CurrencyData>().CoinCurrencyAmount, 12);
  const auto& level = Storage::GetData<core::records::LevelLocalData>();
  EXPECT_EQ(level.currentSeriesName, "Loop");
  EXPECT_EQ(level.currentSeriesIndex, 2);
  // One AddLoop(9) call counts as one loop and stores its argument as the levels completed before
  // it, hence 1 here and 9 on the next line.
  EXPECT_EQ(level.levelLoopCount, 1);
  EXPECT_EQ(level.totalCompletedLevelBeforeLoop, 9);
  EXPECT_EQ(records.LevelLoopCount(), 1);
  EXPECT_FALSE(records.ControllerTypeName().empty());
}

}  // namespace
}  // namespace race::wiring

#include "engine/core/game_object.h"
#include "race/contracts/race_events.h"
#include "race/states/race_pre_fail_state.h"
#include "race/wiring/navigator_race_screens.h"
#include "ui/hud/level_screen.h"
#include "ui/hud/race_screens.h"
#include "ui/screens/main_menu_screens.h"
#include "ui/screens/screen_provider.h"

namespace race::wiring {
namespace {

TEST_F(WiringTest, EveryRaceScreenReachesTheNavigatorWithoutThrowing) {
  core::level::LevelData level;
  std::vector<contracts::RacePopup> popups;
  NavigatorRaceScreens screens(&level, [&](contracts::RacePopup p, float, float) { popups.push_back(p); });
  // The loop needs the screen values to run without gaps from 0 up to TimeScoreScreen; a value
  // added after that one would not be covered. The index is printed when a screen throws.
  for (int s = 0; s <= static_cast<int>(contracts::RaceScreen::TimeScoreScreen); ++s) {
    EXPECT_NO_THROW(screens.Show(static_cast<contracts::RaceScreen>(s))) << s;
    EXPECT_NO_THROW(screens.Hide(static_cast<contracts::RaceScreen>(s))) << s;
  }
  // The result screen depends on the race type, so these go through the same lookup from type to
  // screen instead of naming a screen.
  for (contracts::RaceType type : {contracts::RaceType::BeatTheClock, contracts::RaceType::KnockOut,
                                   contracts::RaceType::PaceKeeper, contracts::RaceType::None})
    EXPECT_NO_THROW(screens.Show(contracts::ResultScreenFor(type)));
  EXPECT_TRUE(log.Contains("CANNOT FIND PROVIDER WITH CATEGORY"));  // no providers in this scene
  screens.ShowPopupWithDelay(contracts::RacePopup::ObjectivePopup, 0.3f, 2.5f);
  // No frame runs between the request and this count, so the callback must be called directly,
  // with the delay passed along as an argument.
  EXPECT_EQ(popups.size(), 1u);
}

TEST_F(WiringTest, EachRaceScreenShownOrHiddenIsToldOnceAndAnUnloadHidesTheRaceModeScreen) {
  std::vector<std::string> told;
  // The callback is static and captures a local vector, so it has to be cleared again before this
  // test returns.
  NavigatorRaceScreens::onScreen = [&](const std::string& what) { told.push_back(what); };
  auto* level = engine::GameObject::Create("level")->AddComponent<ui::hud::LevelScreen>();
  auto* mode = engine::GameObject::Create("mode")->AddComponent<ui::hud::TimeScoreRaceScreen>();
  auto* providerObject = engine::GameObject::Create("provider");
  // The object stays inactive while the provider is added and filled, so its screen list is
  // complete by the time it becomes active.
  providerObject->SetActive(false);
  auto* provider = providerObject->AddComponent<ui::screens::LevelScreenProvider>();
  provider->gameScreens = {engine::Ref<ui::screens::ScreenBase>(level), engine::Ref<ui::screens::ScreenBase>(mode)};
  providerObject->SetActive(true);
  // Declared outside the block below because the adapter and the mode screen hold pointers to it.
  core::level::LevelData data;
  data.raceData.raceType = core::level::RaceType::TimeScore;
  {
    NavigatorRaceScreens screens(&data);
    screens.skipScreensWithoutProvider = true;
    screens.Show(contracts::RaceScreen::LevelScreen);
    screens.Show(contracts::RaceScreen::TimeScoreScreen);
    screens.Show(contracts::RaceScreen::PreFailScreen);  // not in this provider: left out quietly
    screens.Hide(contracts::RaceScreen::LevelScreen);
    // Hiding a screen that is already hidden must report nothing: the expected list has
    // "LevelScreen hidden" once.
    screens.Hide(contracts::RaceScreen::LevelScreen);
    // Compares addresses: the mode screen must be given the level's own race data, not a copy.
    EXPECT_EQ(mode->RaceData(), &data.raceData);
    // Nobody hides the mode screen by hand, so the last entry of the expected list can only come
    // from the adapter's reaction to this event.
    contracts::RaceEvents::OnRaceUnloaded.Invoke();
    EXPECT_FALSE(mode->IsOpen());
  }
  NavigatorRaceScreens::onScreen = nullptr;
  EXPECT_EQ(told, (std::vector<std::string>{"LevelScreen shown", "TimeScoreRaceScreen shown", "LevelScreen hidden",
                                            "TimeScoreRaceScreen hidden"}));
  // The pre-fail screen was asked for but is missing from the provider; with the skip option set,
  // that must leave no complaint in the log.
  EXPECT_FALSE(log.Contains("DOES NOT CONTAIN"));
}

TEST_F(WiringTest, PreFailScreenPressesReachTheRaceWhileTheScreensExist) {
  int giveUps = 0;
  int continues = 0;
  auto g = states::PreFailScreenEvents::OnFailButtonClicked.SubscribeScoped([&] { ++giveUps; });
  auto c = states::PreFailScreenEvents::OnRewardButtonClicked.SubscribeScoped([&] { ++continues; });
  {
    // The presses are forwarded without any level, so a null level is enough here.
    NavigatorRaceScreens screens(nullptr);
    ui::screens::PreFailScreen::RaiseRewardClicked();
    ui::screens::PreFailScreen::RaiseFailClicked();
    EXPECT_EQ(continues, 1);
    EXPECT_EQ(giveUps, 1);
  }
  // The adapter is gone, so this press must not reach the race and the count stays at 1.
  ui::screens::PreFailScreen::RaiseRewardClicked();
  EXPECT_EQ(continues, 1);
}

}  // namespace
}  // namespace race::wiring
