/*
 * Tests the panels of this folder by building them in code, calling them as a race would and
 * reading back their texts, flags and colours. The bonus tests reach a fake host through a scope
 * that registers g_host; the fake records the ads asked for, the sounds and the coins, and an ad
 * ends when the test completes rewardedDone. Time moves only through Seconds and Frames, so delays
 * and sweeps can be stopped part way. The score and objective panels have fixtures of their own,
 * which need no host.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/level/level_data.h"
#include "engine/core/game_object.h"
#include "engine/tasks/completion_source.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/types.h"
#include "foundation/injection/lifetime_scope_wrapper.h"
#include "race/contracts/race_result_host.h"
#include "race/contracts/testing/fake_race_result_host.h"
#include "ui/panels/result_panels.h"
#include "ui/panels/reward_bonus_panel.h"
#include "ui/panels/types.h"

namespace ui::panels::test {

using FakeHost = race::contracts::testing::FakeRaceResultHost;

// Shared by the fixture, which fills it, and HostScope, which registers it. It has to be set
// before the scope is created, or Configure would register an empty pointer.
inline std::shared_ptr<FakeHost> g_host;

class HostScope final : public foundation::injection::LifetimeScopeWrapper<HostScope> {
 protected:
  void Configure(engine::di::ContainerBuilder& b) override {
    b.RegisterInstance<race::contracts::IRaceResultHost>(g_host);
  }
};

}  // namespace ui::panels::test

ENGINE_TYPE_NAME(ui::panels::test::HostScope, "UI.Panels.Tests.HostScope");

namespace ui::panels {
namespace {

using namespace ui::panels::test;

// Gives the text a game object of its own, so hiding or destroying a panel's object does not act
// on it directly.
engine::ui::Text* MakeText(const char* name) {
  return engine::GameObject::Create(name)->AddComponent<engine::ui::Text>();
}

// Both texts are set, so a test can read the line's result and reward separately.
ResultRewardPanel* MakeLine(const char* name) {
  auto* line = engine::GameObject::Create(name)->AddComponent<ResultRewardPanel>();
  line->resultText = MakeText("Result");
  line->rewardText = MakeText("Reward");
  return line;
}

class PanelsTest : public engine::testing::WorldFixture {
 protected:
  // The order matters: the types are registered before any test adds a component, and g_host is
  // filled before CreateScope leads to its registration.
  PanelsTest() {
    engine::ui::RegisterUiTypes();
    RegisterPanelsTypes();
    g_host = std::make_shared<FakeHost>();
    HostScope::CreateScope();
  }
  // Lets go of the global's share, so one test's recorded ads and coins do not reach the next.
  ~PanelsTest() override { g_host.reset(); }

  // Leaves pointerImage, radialContainer and textScaleSequence unset, so ApplyCurveValue skips the
  // drawing and the tests see just the pick and its texts. The curve stays the default linear one
  // unless a test replaces it.
  RewardBonusPanel* MakeBonus() {
    auto* panel = engine::GameObject::Create("RewardBonusPanel")->AddComponent<RewardBonusPanel>();
    panel->rewardButton = engine::GameObject::Create("Claim")->AddComponent<engine::ui::Button>();
    panel->bonusMultiplierText = MakeText("Multiplier");
    panel->bonusRewardText = MakeText("Bonus");
    panel->claimedRewardText = MakeText("Claimed");
    panel->rewardClaimedPanel = engine::GameObject::Create("ClaimedPanel")->AddComponent<engine::ui::RectTransform>();
    return panel;
  }
  // Puts the whole amount into SuccessReward, so GetTotal returns the figure passed in and the
  // expected bonus is a plain product of it.
  static race::contracts::RaceRewardData RewardOf(float total) {
    race::contracts::RaceRewardData reward;
    reward.SuccessReward = total;
    return reward;
  }
};

TEST_F(PanelsTest, TheClassicPanelShowsThePositionAndItsRoundedBreakdown) {
  auto* panel = engine::GameObject::Create("Classic")->AddComponent<ClassicRaceResultPanel>();
  panel->objectiveText = MakeText("Objective");
  panel->objectiveNameText = MakeText("ObjectiveName");
  panel->highSpeedRewardPanel = MakeLine("HighSpeed");
  panel->distanceRewardPanel = MakeLine("Distance");
  panel->missionCompleteRewardText = MakeText("Mission");
  panel->totalRewardText = MakeText("Total");
  // Starts hidden, so the later check that it is active proves that Setup opened it. No
  // openSequence is set, which also covers opening without one.
  panel->GetGameObject()->SetActive(false);

  core::level::LevelData level;
  race::contracts::RaceResultData result;
  result.Position = 3;
  result.RacerCount = 4;
  result.LongestHighSpeedTime = 12.5f;
  result.DistanceTravelled = 3.5f;
  race::contracts::RaceRewardData reward;
  reward.HighSpeedReward = 37.5f;
  reward.DistanceReward = 120.2f;
  reward.SuccessReward = 1500;
  // The classic panel has no line for this part, yet it counts: 37.5 + 120.2 + 1500 + 379.7 =
  // 2037.4, shown as "2,037".
  reward.OvertakeReward = 379.7f;
  panel->Setup(level, result);
  panel->ShowRewards(result, reward);
  EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
  EXPECT_EQ(panel->objectiveNameText->GetText(), "POSITION");
  EXPECT_EQ(panel->objectiveText->GetText(), "3/4");
  EXPECT_EQ(panel->highSpeedRewardPanel->resultText->GetText(), "12s");  // halves to even
  EXPECT_EQ(panel->highSpeedRewardPanel->rewardText->GetText(), "38");
  EXPECT_EQ(panel->distanceRewardPanel->resultText->GetText(), "4km");
  EXPECT_EQ(panel->distanceRewardPanel->rewardText->GetText(), "120");
  EXPECT_EQ(panel->missionCompleteRewardText->GetText(), "1,500");
  EXPECT_EQ(panel->totalRewardText->GetText(), "2,037");  // 2037.4 truncated

  // With 12.5 giving 12 above, 13.5 giving 14 settles the rule: rounding halves up would have made
  // the first 13, and rounding them down would make this one 13.
  result.LongestHighSpeedTime = 13.5f;
  panel->ShowRewards(result, RewardOf(1999.9f));
  EXPECT_EQ(panel->highSpeedRewardPanel->resultText->GetText(), "14s");
  EXPECT_EQ(panel->totalRewardText->GetText(), "1,999");

  // A race without a field (a pace keeper) keeps no place: the row is left out, not "0/0".
  EXPECT_TRUE(panel->objectiveText->GetGameObject()->ActiveSelf());
  // A default result has no racers, which hides both the name and the value of the row.
  panel->Setup(level, race::contracts::RaceResultData{});
  EXPECT_FALSE(panel->objectiveText->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(panel->objectiveNameText->GetGameObject()->ActiveSelf());
  // The same panel is used again with four racers, so the row has to come back and not stay hidden
  // from the call before.
  panel->Setup(level, result);
  EXPECT_TRUE(panel->objectiveText->GetGameObject()->ActiveSelf());
}

// missionCompleteRewardText and openSequence are left unset on purpose of the wiring checks: Setup
// and ShowRewards have to pass over them and still fill in the rest.
TEST_F(PanelsTest, TheTimeScorePanelShowsTheScoreTargetAndGeneralForms) {
  auto* panel = engine::GameObject::Create("TimeScore")->AddComponent<TimeScoreRaceResultPanel>();
  panel->totalScoreText = MakeText("Score");
  panel->objectiveText = MakeText("Objective");
  panel->objectiveNameText = MakeText("ObjectiveName");
  panel->overtakeRewardsPanel = MakeLine("Overtakes");
  panel->highSpeedRewardPanel = MakeLine("HighSpeed");
  panel->maxComboRewardPanel = MakeLine("Combo");
  panel->distanceRewardPanel = MakeLine("Distance");
  panel->totalRewardText = MakeText("Total");

  core::level::LevelData level;
  level.raceData.minScoreTarget = 12500;
  race::contracts::RaceResultData result;
  // Just below 14,000, so a rounded score would show "14,000" where the truncated one shows
  // "13,999".
  result.Score = 13999.9f;
  result.OvertakeCount = 12;
  result.MaxCombo = 4;
  race::contracts::RaceRewardData reward;
  // The same 37.5 is used for overtakes and high speed to tell the two formats apart: General
  // keeps "37.5", Rounded gives "38".
  reward.OvertakeReward = 37.5f;
  reward.HighSpeedReward = 37.5f;
  reward.ComboReward = 12.25f;
  panel->Setup(level, result);
  panel->ShowRewards(result, reward);
  EXPECT_EQ(panel->totalScoreText->GetText(), "13,999");
  EXPECT_EQ(panel->objectiveNameText->GetText(), "TARGET SCORE");
  EXPECT_EQ(panel->objectiveText->GetText(), "12,500");
  EXPECT_EQ(panel->overtakeRewardsPanel->resultText->GetText(), "12");
  EXPECT_EQ(panel->overtakeRewardsPanel->rewardText->GetText(), "37.5");
  EXPECT_EQ(panel->highSpeedRewardPanel->rewardText->GetText(), "38");
  EXPECT_EQ(panel->maxComboRewardPanel->rewardText->GetText(), "12.25");
}

// Covers both ends, the top and two places between, with 300 as the base. At 0.3 the distance from
// the left end is 0.7, which falls under the fourth threshold, 0.7803030, so a victory pays 2 x
// 300 = 600. At 0.0 the distance is 1 and equals the last threshold, which still counts as inside
// it.
TEST_F(PanelsTest, TheBonusSegmentFollowsThePointerAndTheRaceOutcome) {
  RewardBonusPanel* panel = MakeBonus();
  auto reward = RewardOf(300);
  const struct {
    float place;
    bool victory;
    float multiplier;
    const char* multiplierText;
    const char* bonusText;
  } cases[] = {
      {1.0f, true, 1.5f, "1.5X", "450<sprite name=\"Coin\">"},  // left end
      {1.0f, false, 3, "3X", "900<sprite name=\"Coin\">"},
      {0.5f, true, 1.5f, "1.5X", "450<sprite name=\"Coin\">"},  // top
      {0.5f, false, 3, "3X", "900<sprite name=\"Coin\">"},
      {0.65f, false, 6, "6X", "1,800<sprite name=\"Coin\">"},
      {0.3f, true, 2, "2X", "600<sprite name=\"Coin\">"},
      {0.0f, true, 1.5f, "1.5X", "450<sprite name=\"Coin\">"},  // right end
  };
  for (const auto& c : cases) {
    panel->Show(reward, c.victory);
    // Show has already picked the segment at the right end, so this call replaces that pick with
    // the one for the place under test.
    panel->ApplyCurveValue(c.place);
    EXPECT_FLOAT_EQ(panel->Multiplier(), c.multiplier) << c.place << " " << c.victory;
    EXPECT_EQ(panel->bonusMultiplierText->GetText(), c.multiplierText) << c.place;
    EXPECT_EQ(panel->bonusRewardText->GetText(), c.bonusText) << c.place;
  }
}

// After 0.5 s the phase is 0.5. Another 0.75 s makes 1.25 s in all: up to 1 in the first second,
// then 0.25 back down to 0.75. The tolerance leaves room for whole frames and for the overshoot
// dropped at the end.
TEST_F(PanelsTest, ThePointerSweepsOneSecondEachWay) {
  RewardBonusPanel* panel = MakeBonus();
  auto reward = RewardOf(300);
  panel->Show(reward, true);
  Seconds(0.5);
  EXPECT_NEAR(panel->Phase(), 0.5f, 0.03f);
  Seconds(0.75);
  EXPECT_NEAR(panel->Phase(), 0.75f, 0.03f);  // back down from the end
  panel->Hide();
  // Hide keeps the phase where it was, so any later change would mean that Update still moves the
  // pointer.
  const float stopped = panel->Phase();
  Seconds(0.5);
  EXPECT_FLOAT_EQ(panel->Phase(), stopped);
}

// At the left end a defeat pays 3 times, so the bonus on 300 is 900. Taps come before the delay is
// over and while the ad runs, and one ad and one payment must come of them.
TEST_F(PanelsTest, ADefeatBonusIsClaimedOnceWhateverIsTappedDuringTheAd) {
  RewardBonusPanel* panel = MakeBonus();
  panel->rewardCurve = engine::AnimationCurve::Constant(1.0f);  // the pointer stays at the left end
  auto reward = RewardOf(300);
  panel->Show(reward, false);
  panel->rewardButton->onClick.Invoke();
  // Invoke calls the handler directly, whatever the button's state, so it is the _waitingForAd
  // check that turns this tap away.
  panel->rewardButton->onClick.Invoke();
  EXPECT_FALSE(panel->rewardButton->Interactable());
  Seconds(0.1);
  EXPECT_TRUE(g_host->rewarded.empty());  // the 0.2 s delay first
  // Brings the time to 0.3 s, past the 0.2 s delay, so the ad has been asked for but has not
  // ended.
  Seconds(0.2);
  ASSERT_EQ(g_host->rewarded.size(), 1u);
  EXPECT_EQ(g_host->rewarded[0], "fail_bonus 900_3X");
  panel->rewardButton->onClick.Invoke();
  // Ends the ad as watched. The frames after it let the waiting coroutine resume and reach
  // ClaimBonus.
  g_host->rewardedDone.TrySetResult(true);
  Frames(2);
  EXPECT_EQ(g_host->rewarded.size(), 1u);
  EXPECT_EQ(g_host->coins, 600);  // 300 x (3 - 1): the race paid the 300
  EXPECT_TRUE(reward.IsBonusGranted);
  EXPECT_FALSE(panel->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(panel->rewardClaimedPanel->GetGameObject()->ActiveSelf());
  // The text names the full 900, while the coins added are 600, because the race had already paid
  // its 300.
  EXPECT_EQ(panel->claimedRewardText->GetText(), "900");
  EXPECT_EQ(g_host->sounds, (std::vector<std::string>{"sfx_buttonClaimReward", "sfx_rewardClaimedSound"}));
}

TEST_F(PanelsTest, AVictoryBonusNamesItsPlacementAndAFailedAdLetsThePointerGoOn) {
  RewardBonusPanel* panel = MakeBonus();
  panel->rewardCurve = engine::AnimationCurve::Constant(1.0f);
  // 225 x 1.5 = 337.5, a bonus with a fraction: the ad's detail string carries it unrounded,
  // unlike the panel's text, which is floored.
  auto reward = RewardOf(225);
  panel->Show(reward, true);
  panel->rewardButton->onClick.Invoke();
  Seconds(0.3);
  ASSERT_EQ(g_host->rewarded.size(), 1u);
  EXPECT_EQ(g_host->rewarded[0], "success_bonus 337.5_1.5X");
  // Ends the ad as not watched, which leads to OnAdFailed: the pointer moves again, the button can
  // be pressed and nothing is paid.
  g_host->rewardedDone.TrySetResult(false);
  Frames(2);
  EXPECT_TRUE(panel->IsSpinning());
  EXPECT_TRUE(panel->rewardButton->Interactable());
  EXPECT_EQ(g_host->coins, 0);
}

// The panel goes before the 0.2 s delay ends. The first stale check then stops the coroutine, so
// no ad is asked for at all.
TEST_F(PanelsTest, APanelDestroyedDuringTheAdDelayIsNotTouched) {
  RewardBonusPanel* panel = MakeBonus();
  auto reward = RewardOf(300);
  panel->Show(reward, false);
  panel->rewardButton->onClick.Invoke();
  engine::Object::Destroy(panel->GetGameObject());
  Seconds(0.5);
  EXPECT_TRUE(g_host->rewarded.empty());
  EXPECT_EQ(g_host->coins, 0);
}

// Here the ad is already running when the panel goes, so the check after the ad has to stop the
// claim. The ad reports success, and still no coins may be paid.
TEST_F(PanelsTest, AnAdThatEndsAfterThePanelIsGoneGrantsNothing) {
  RewardBonusPanel* panel = MakeBonus();
  auto reward = RewardOf(300);
  panel->Show(reward, false);
  panel->rewardButton->onClick.Invoke();
  Seconds(0.3);
  ASSERT_EQ(g_host->rewarded.size(), 1u);
  engine::Object::Destroy(panel->GetGameObject());
  // Gives the destruction a frame to take effect before the ad ends.
  Frames(1);
  g_host->rewardedDone.TrySetResult(true);
  Frames(2);
  EXPECT_EQ(g_host->coins, 0);
}

// Moving the pointer by hand after Hide leaves a multiplier of 6 and a bonus of 1,800 in the
// panel. The next Show must replace both, and a reward of 0 makes any leftover visible.
TEST_F(PanelsTest, ShowStartsFromNothingClaimed) {
  RewardBonusPanel* panel = MakeBonus();
  auto first = RewardOf(300);
  panel->Show(first, false);
  panel->Hide();
  panel->ApplyCurveValue(0.65f);
  EXPECT_FLOAT_EQ(panel->Multiplier(), 6);
  auto second = RewardOf(0);
  panel->Show(second, true);
  EXPECT_FLOAT_EQ(panel->BonusReward(), 0);
  EXPECT_TRUE(panel->rewardButton->Interactable());
  // Hide dropped the first subscription and Show added one. A second handler left on the button
  // would show up here as 2.
  EXPECT_EQ(panel->rewardButton->onClick.Count(), 1u);
}

}  // namespace
}  // namespace ui::panels

#include "ui/panels/level_score_panel.h"

namespace ui::panels {
namespace {

// Builds a score panel with two texts and two clearly different colours, so a test can tell which
// one the target has.
class ScorePanelTest : public engine::testing::WorldFixture {
 protected:
  ScorePanelTest() {
    engine::ui::RegisterUiTypes();
    panel = engine::GameObject::Create("Score")->AddComponent<LevelScorePanel>();
    panel->fanCounterText = MakeText("Fans");
    panel->objectiveScoreText = MakeText("Target");
    panel->objectiveSuccessColor = engine::Color{0, 1, 0, 1};
    panel->defaultObjectiveColor = engine::Color{1, 1, 1, 1};
  }
  LevelScorePanel* panel = nullptr;
};

// High speed is on for the three cases. A score of 0 shows no sprite, 1234.9 is truncated to
// "1,234", and 3.0e9 stops at 2,147,483,647, the largest 32-bit signed value, with its sprite text
// complete.
TEST_F(ScorePanelTest, TheLongestScoreKeepsTheWholeHighSpeedSprite) {
  panel->StartTracking(12500);
  EXPECT_EQ(panel->objectiveScoreText->GetText(), "12,500");
  panel->OnHighSpeedStatusChanged(true, 1);
  const struct {
    float score;
    const char* shown;
  } cases[] = {{0, "0"}, {1234.9f, "1,234<sprite name=\"Arrow\">"}, {3.0e9f, "2,147,483,647<sprite name=\"Arrow\">"}};
  for (const auto& c : cases) {
    panel->UpdateScore(c.score);
    EXPECT_EQ(panel->fanCounterText->GetText(), c.shown) << c.score;
  }
  // With high speed off, the same text has to lose the sprite and show the bare number.
  panel->OnHighSpeedStatusChanged(false, 0);
  panel->UpdateScore(999999);
  EXPECT_EQ(panel->fanCounterText->GetText(), "999,999");
}

// Reaching the target exactly is not enough: 12500 keeps the default colour and 12500.5 changes
// it. Both values are exact as floats, so rounding does not blur the border.
TEST_F(ScorePanelTest, TheTargetTurnsTheSuccessColourOnlyAboveIt) {
  panel->StartTracking(12500);
  panel->UpdateScore(12500);
  EXPECT_EQ(panel->objectiveScoreText->GetColor(), panel->defaultObjectiveColor);
  panel->UpdateScore(12500.5f);
  EXPECT_EQ(panel->objectiveScoreText->GetColor(), panel->objectiveSuccessColor);
  panel->UpdateScore(100);  // it stays so
  EXPECT_EQ(panel->objectiveScoreText->GetColor(), panel->objectiveSuccessColor);
}

}  // namespace
}  // namespace ui::panels

#include "engine/core/time.h"
#include "ui/panels/objective_panel.h"

namespace ui::panels {
namespace {

// The objective panel with a one-second sequence for each of its animations.
class ObjectivePanelTest : public engine::testing::WorldFixture {
 protected:
  // All four sequences are set and each has its own object, so Playing can tell them apart and
  // they do not end with the panel's object.
  ObjectivePanelTest() {
    engine::ui::RegisterUiTypes();
    panel = engine::GameObject::Create("Objectives")->AddComponent<ObjectivePanel>();
    panel->firstObjectiveText = MakeText("First");
    panel->secondObjectiveText = MakeText("Second");
    panel->objectivePanelOpenSequence = MakeSequence("Open");
    panel->objectivePanelHideSequence = MakeSequence("Hide");
    panel->firstObjectiveDoneAnimation = MakeSequence("FirstDone");
    panel->secondObjectiveDoneAnimation = MakeSequence("SecondDone");
  }
  // The single step is an interval that just lasts one second, so IsPlaying is the thing to
  // observe. Ignoring the time scale lets it run while the race is paused.
  static engine::ui::UiSequence* MakeSequence(const char* name) {
    auto* s = engine::GameObject::Create(name)->AddComponent<engine::ui::UiSequence>();
    engine::ui::UiSequenceStep wait;
    wait.kind = engine::ui::UiSequenceStep::Kind::Interval;
    wait.duration = 1.0f;
    s->SetSteps({wait});
    s->SetIgnoreTimeScale(true);
    return s;
  }
  // Which of open, hide, first done, second done are playing.
  [[nodiscard]] std::vector<bool> Playing() const {
    return {panel->objectivePanelOpenSequence->IsPlaying(), panel->objectivePanelHideSequence->IsPlaying(),
            panel->firstObjectiveDoneAnimation->IsPlaying(), panel->secondObjectiveDoneAnimation->IsPlaying()};
  }
  ObjectivePanel* panel = nullptr;
};

// Objectives count from 1: index 1 plays the first animation and 2 the second, while 0, 3 and -1
// play nothing. The invalid ones come first, so a stray animation would be seen on its own.
TEST_F(ObjectivePanelTest, OpenShowsBothObjectivesAndEachIndexPlaysOnlyItsOwnAnimation) {
  panel->Open("Finish 1st", "Under 1:30");
  EXPECT_EQ(panel->firstObjectiveText->GetText(), "Finish 1st");
  EXPECT_EQ(panel->secondObjectiveText->GetText(), "Under 1:30");
  EXPECT_EQ(Playing(), (std::vector<bool>{true, false, false, false}));
  const struct {
    int index;
    std::vector<bool> playing;
  } cases[] = {{0, {false, false, false, false}},
               {3, {false, false, false, false}},
               {-1, {false, false, false, false}},
               {1, {false, false, true, false}},
               {2, {false, false, false, true}}};
  for (const auto& c : cases) {
    // At 60 frames a second this is about 1.17 s, longer than the one-second sequences, so what
    // plays afterwards was started by this case.
    Frames(70);  // every animation has run out
    panel->CompleteObjective(c.index);
    EXPECT_EQ(Playing(), c.playing) << c.index;
  }
}

// A time scale of 0 stops scaled time, so the hide sequence can start only if the delay counts
// real time. The checks at 0.9 s and 1.05 s close in on one second from both sides.
TEST_F(ObjectivePanelTest, HideAfterDelayWaitsOneRealSecondEvenWhenTheRaceIsPaused) {
  engine::Time::SetTimeScale(0.0f);
  panel->HideAfterDelay();
  Frames(54);  // 0.9 s
  EXPECT_FALSE(panel->objectivePanelHideSequence->IsPlaying());
  Frames(9);  // 1.05 s
  EXPECT_TRUE(panel->objectivePanelHideSequence->IsPlaying());
  // The time scale is global and would carry over into later tests. The checks above are EXPECTs,
  // which go on after a failure, so this line is still reached.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(ObjectivePanelTest, APanelDestroyedBeforeTheDelayEndsIsNotTouched) {
  // Taken before the panel is destroyed, since it can't be read through the panel afterwards. The
  // sequence sits on its own object and can still be asked whether it plays.
  engine::ui::UiSequence* hide = panel->objectivePanelHideSequence.Get();
  panel->HideAfterDelay();
  engine::Object::Destroy(panel->GetGameObject());
  // 90 frames are 1.5 s, well past the one-second delay, so a hide that was still going to happen
  // would have started by now.
  Frames(90);
  EXPECT_FALSE(hide->IsPlaying());
}

}  // namespace
}  // namespace ui::panels
