/*
 * Draws the race HUD from the shipped content at two phone sizes and compares each picture with a
 * stored golden image. The fixture registers the component types, sets the resolution and safe
 * area, installs a race that never changes and builds the level's screen provider. A test then
 * shows screens through ScreenNavigator, raises race and popup events to put them in a known
 * state, lets animations settle and calls Expect. The order matters: screens must be open before
 * an event is raised, or they miss it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/testing/golden_image.h"
#include "engine/render/types.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/types.h"
#include "race/contracts/race_events.h"
#include "ui/common/types.h"
#include "ui/hud/countdown_screen.h"
#include "ui/hud/level_screen.h"
#include "ui/hud/race_hud.h"
#include "ui/hud/race_screens.h"
#include "ui/hud/types.h"
#include "ui/popups/objective_popup.h"
#include "ui/popups/popup_provider.h"
#include "ui/popups/race_popups.h"
#include "ui/popups/types.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_provider.h"
#include "ui/screens/screen_provider_container.h"
#include "ui/screens/types.h"

namespace ui::hud {
namespace {

namespace golden = engine::render::testing;
using race::contracts::RaceEvents;
using screens::LevelScreenType;

// Constant answers keep the pictures the same however many frames a test runs.
class StillRace final : public IRaceHud {
 public:
  // Reads "01:15" on the clocks; the time-score counter does not take its time from here.
  [[nodiscard]] float RemainingTime() const override { return 75.3f; }
  [[nodiscard]] bool HasPlayerVehicle() const override { return true; }
  // A percentage, not a fraction: the slider stands at 0.4 of its width.
  [[nodiscard]] std::optional<float> PlayerProgressPercent() const override { return 40.0f; }
  [[nodiscard]] int PlayerPosition() const override { return 2; }
  [[nodiscard]] int RacerCount() const override { return 4; }
  [[nodiscard]] float DistanceLeftToFinish() const override { return 180.0f; }
  [[nodiscard]] int PassedCheckpointCount() const override { return 1; }
  [[nodiscard]] float TotalScoreGained() const override { return 0.0f; }
  [[nodiscard]] float PlayerSpeedKmh() const override { return 120.0f; }
  [[nodiscard]] int PlayerGear() const override { return 4; }
  void PauseRace() override {}
};

struct Size {
  int width;
  int height;
  int notch;  // the cut-out on the left, in pixels
  const char* name;
};
// GoogleTest finds this by argument-dependent lookup and prints the size's name for a failing
// parameter instead of its raw bytes.
void PrintTo(const Size& size, std::ostream* out) { *out << size.name; }
constexpr Size kSizes[] = {{1280, 720, 0, "1280x720"}, {2400, 1080, 90, "2400x1080"}};

// The shipped level screens, built from content, drawn on a phone in landscape.
class HudGoldenTest : public engine::testing::WorldFixture, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    engine::render::RegisterRenderTypes();
    engine::ui::RegisterUiTypes();
    ui::common::RegisterCommonTypes();
    screens::RegisterScreensTypes();
    popups::RegisterPopupsTypes();
    RegisterHudTypes();
    const Size size = GetParam();
    engine::Screen::SetResolution(size.width, size.height);
    // The safe area starts right of the cut-out: 2400 wide with a notch of 90 gives x = 90 and a
    // width of 2310. A notch of 0 leaves the full screen.
    engine::Screen::SetSafeAreaOverride(engine::ScreenRect{static_cast<float>(size.notch), 0.0f,
                                                           static_cast<float>(size.width - size.notch),
                                                           static_cast<float>(size.height)});
    // Points at a member of the fixture, so TearDown has to clear it before the fixture dies.
    IRaceHud::SetCurrent(&race);
    // One set of data serves all the modes: speedTrap is for catch and break, minimumSpeedLimit
    // for the pace keeper, minScoreTarget for time score.
    raceData.raceType = core::level::RaceType::TimeScore;
    raceData.timeLimit = 15.0f;
    raceData.speedTrap = 60.0f;
    raceData.minimumSpeedLimit = 80.0f;
    raceData.minScoreTarget = 12500.0f;
    const auto* container = screens::ScreenProviderContainer::Instance();
    // A fatal failure in SetUp keeps the test body from running, so the tests may use the provider
    // without a check.
    ASSERT_NE(container, nullptr);
    provider = screens::ScreenProviderContainer::InstantiateProvider(container->levelScreenProvider);
    ASSERT_NE(provider, nullptr);
    Frames(1);
  }
  void TearDown() override {
    IRaceHud::SetCurrent(nullptr);
    // ShowRace sets this static to 0; it outlives the test, so the normal delay is put back here.
    LevelScreen::ButtonTutorialDelay = 1.75f;
    engine::Screen::SetSafeAreaOverride(std::nullopt);
  }
  // The size is part of the file name: "classic" at the second size is compared with
  // classic_2400x1080.png.
  void Expect(const std::string& name) {
    SKIP_WITHOUT_GL();
    const Size size = GetParam();
    auto image = golden::RenderFrame(*world, size.width, size.height);
    // A fatal assertion leaves only this helper; the calling test goes on to its next picture.
    ASSERT_TRUE(image);
    EXPECT_TRUE(golden::MatchesGolden(*image, "ui/hud/tests/golden/" + name + "_" + size.name + ".png"));
  }
  // The level screen and a race screen as they stand a second into the race.
  void ShowRace(const LevelScreenType& type) {
    // The level screen is shown first because the race screen belongs on top of it.
    screens::ScreenNavigator::Show(LevelScreenType::LevelScreen, &raceData);
    screens::ScreenNavigator::Show(type, &raceData);
    // Must come before OnProgressStarted: with the usual 1.75 seconds the level screen's buttons
    // would still be hidden after the one second below.
    LevelScreen::ButtonTutorialDelay = 0.0f;
    RaceEvents::OnRaceStarted.Invoke();
    RaceEvents::OnProgressStarted.Invoke();
    // Well past the 0.2 second fade, so the picture shows the screen at full strength.
    Seconds(1.0);
  }

  StillRace race;
  core::level::LevelRaceData raceData;
  screens::ScreenProvider* provider = nullptr;
};

TEST_P(HudGoldenTest, TheTemplateHoldsEveryRaceScreenAndPopup) {
  EXPECT_EQ(provider->GameScreens().size(), 15u);
  // Walks every entry, so one broken reference does not hide another.
  for (const auto& screen : provider->GameScreens()) EXPECT_TRUE(screen) << "a screen reference is broken";
  auto* popups = popups::PopupProvider::Instance();
  ASSERT_NE(popups, nullptr);
  for (auto type :
       {popups::PopupType::HighSpeedPopup, popups::PopupType::HurryUpPopup, popups::PopupType::WarningTimerPopup,
        popups::PopupType::TargetScoreInfoPopup, popups::PopupType::ScoreComboPopup, popups::PopupType::ObjectivePopup})
    EXPECT_NE(popups->GetPopupOfType(type), nullptr);
  EXPECT_EQ(log.CountContaining("DUPLICATE"), 0);
  EXPECT_EQ(log.CountContaining("PopupProvider"), 0);
}

// Holds the type by pointer, because the screen types are shared objects owned by LevelScreenType.
struct RaceCase {
  const LevelScreenType* type;
  const char* file;
};

TEST_P(HudGoldenTest, EveryRaceScreen) {
  const RaceCase cases[] = {{&LevelScreenType::BeatTheTimeRaceScreen, "beat_the_time"},
                            {&LevelScreenType::CatchAndBreakRaceScreen, "catch_and_break"},
                            {&LevelScreenType::CheckpointChaseRaceScreen, "checkpoint_chase"},
                            {&LevelScreenType::ClassicAIRaceScreen, "classic"},
                            {&LevelScreenType::FreeDriveRaceScreen, "free_drive"},
                            {&LevelScreenType::KnockoutRaceScreen, "knockout"},
                            {&LevelScreenType::PaceKeeperRaceScreen, "pace_keeper"},
                            {&LevelScreenType::RiskItAllRaceScreen, "risk_it_all"},
                            {&LevelScreenType::TimeScoreRaceScreen, "time_score"}};
  for (const RaceCase& c : cases) {
    SCOPED_TRACE(c.file);
    ShowRace(*c.type);
    // This screen's counter changes only with the event, so without it the picture would show no
    // running time. It reads "45.3s".
    if (*c.type == LevelScreenType::TimeScoreRaceScreen) RaceEvents::OnRemainingTimeChanged.Invoke(45.3f);
    Frames(1);
    Expect(c.file);
    // Takes the screen away before the next pass, or it would show through in the next picture.
    screens::ScreenNavigator::Hide(*c.type);
  }
}

TEST_P(HudGoldenTest, TheCountdown) {
  screens::ScreenNavigator::Show(LevelScreenType::LevelScreen, &raceData);
  screens::ScreenNavigator::Show(LevelScreenType::RaceCountdownScreen);
  // The countdown screen has no race of its own to read; the tick is what gives it a number.
  RaceEvents::OnCountdownTick.Invoke(2);
  Seconds(0.5);
  Expect("countdown");
}

TEST_P(HudGoldenTest, ThePopups) {
  ShowRace(LevelScreenType::TimeScoreRaceScreen);
  auto* popups = popups::PopupProvider::Instance();
  ASSERT_NE(popups, nullptr);
  popups->ShowPopup(popups::PopupType::HighSpeedPopup);
  popups::PopupEvents::OnHighSpeedStatusChanged.Invoke(true, 3.4f);
  popups::PopupEvents::OnHighSpeedStatusChanged.Invoke(true, 3.456f);
  // 5.9 lies just under the six-second limit, so the popup and the counter's colour below belong
  // to the same moment.
  popups->ShowPopup(popups::PopupType::WarningTimerPopup, 5.9f);
  RaceEvents::OnRemainingTimeChanged.Invoke(5.9f);
  Seconds(0.5);
  Expect("popups_high_speed_warning");
  // The first two popups go before the second picture, which is to show only the hurry-up, combo
  // and target popups.
  popups->HidePopup(popups::PopupType::HighSpeedPopup, false);
  popups->HidePopup(popups::PopupType::WarningTimerPopup, false);
  popups->ShowPopup(popups::PopupType::HurryUpPopup);
  popups->ShowPopup(popups::PopupType::ScoreComboPopup, 1);
  popups::PopupEvents::OnComboIndexChanged.Invoke(3, 0.0f);
  popups::PopupEvents::OnComboTimeLeft.Invoke(0.6f);
  // Fetched by its own type, since ShowTargetReached belongs to this popup alone.
  popups->Get<popups::TargetScoreInfoPopup>(popups::PopupType::TargetScoreInfoPopup)
      ->ShowTargetReached(12500.0f, 0.0f, 5.0f);
  Seconds(0.6);
  Expect("popups_hurry_up_target");
}

// The objectives before a time-score race, and their outcome after it (time left, short of the
// target).
TEST_P(HudGoldenTest, TheObjectivePopup) {
  // Set before the race is shown; the popup data below points at the same raceData.
  raceData.timeLimit = 20.0f;
  ShowRace(LevelScreenType::TimeScoreRaceScreen);
  auto* popups = popups::PopupProvider::Instance();
  ASSERT_NE(popups, nullptr);
  // A null result means the race is still to come, so the popup lists the objectives without an
  // outcome.
  popups->ShowPopup(popups::PopupType::ObjectivePopup, popups::ObjectivePopupData{&raceData, nullptr});
  Seconds(0.5);
  Expect("popup_objectives");
  // Passed by pointer, so it has to stay alive until the last picture is taken. A score of 9000
  // against 12500 misses the target while 2 seconds are left.
  race::contracts::RaceResultData result;
  result.RemainingTime = 2.0f;
  result.Score = 9000.0f;
  popups->ShowPopup(popups::PopupType::ObjectivePopup, popups::ObjectivePopupData{&raceData, &result});
  Seconds(0.5);
  Expect("popup_objectives_outcome");
}

INSTANTIATE_TEST_SUITE_P(Phones, HudGoldenTest, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           // The first four characters, "1280" and "2400", name the test
                           // instances. A new size must differ in them, because GoogleTest needs
                           // unique names.
                           return std::string(info.param.name).substr(0, 4);
                         });

}  // namespace
}  // namespace ui::hud
