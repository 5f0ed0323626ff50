/*
 * Checks the behaviour of the HUD screens on small hand-built object trees, without the shipped
 * content. A test builds a screen, fills only the references it looks at, opens the screen and
 * raises race events; it then changes the fields of a shared FakeRace and runs frames to see what
 * the labels and popups do. Time moves only through Frames and Seconds, at 60 frames a second, so
 * delays can be checked from both sides. Two tests also count allocations, to hold the HUD to its
 * promise of writing numbers without any.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/alloccount/alloc_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/types.h"
#include "race/contracts/race_events.h"
#include "ui/hud/countdown_screen.h"
#include "ui/hud/level_screen.h"
#include "ui/hud/race_screens.h"
#include "ui/hud/types.h"
#include "ui/popups/popup_provider.h"
#include "ui/popups/race_popups.h"
#include "ui/popups/types.h"
#include "ui/screens/screen_navigator.h"

namespace ui::hud {
namespace {

using engine::GameObject;
using race::contracts::RaceEvents;

// Each getter returns a plain public field, so a test changes the race between two frames by
// assignment.
class FakeRace final : public IRaceHud {
 public:
  float remaining = 60.0f;
  bool hasPlayer = true;
  // In percent, so 25 is a quarter of the way. Optional, as the interface allows a race without a
  // known progress.
  std::optional<float> progress = 25.0f;
  int position = 2;
  int racers = 4;
  float distance = 1000.0f;
  int checkpoints = 0;
  float score = 0.0f;
  float speed = 100.0f;
  int gear = 3;
  // Counts the calls to PauseRace, so a test can tell one pause from two.
  int pauses = 0;
  [[nodiscard]] float RemainingTime() const override { return remaining; }
  [[nodiscard]] bool HasPlayerVehicle() const override { return hasPlayer; }
  [[nodiscard]] std::optional<float> PlayerProgressPercent() const override { return progress; }
  [[nodiscard]] int PlayerPosition() const override { return position; }
  [[nodiscard]] int RacerCount() const override { return racers; }
  [[nodiscard]] float DistanceLeftToFinish() const override { return distance; }
  [[nodiscard]] int PassedCheckpointCount() const override { return checkpoints; }
  [[nodiscard]] float TotalScoreGained() const override { return score; }
  [[nodiscard]] float PlayerSpeedKmh() const override { return speed; }
  [[nodiscard]] int PlayerGear() const override { return gear; }
  void PauseRace() override { ++pauses; }
};

// The references a test leaves empty stay empty, so these tests also show that the screens run
// with parts missing.
class HudTest : public engine::testing::WorldFixture {
 protected:
  HudTest() {
    engine::ui::RegisterUiTypes();
    popups::RegisterPopupsTypes();
    RegisterHudTypes();
    // Set before a test body runs; the screens find the race through this global and not through a
    // parameter.
    IRaceHud::SetCurrent(&race);
    raceData.raceType = core::level::RaceType::TimeScore;
    raceData.timeLimit = 15.0f;
    // The time limit and the target are defaults: a test that needs others changes raceData before
    // it opens its screen.
    raceData.minScoreTarget = 12500.0f;
  }
  ~HudTest() override {
    IRaceHud::SetCurrent(nullptr);
    // Some tests end with the time scale at 0 or may stop early on a failed assertion, and the
    // scale is global, so it is put back for the next test.
    engine::Time::SetTimeScale(1.0f);
  }
  // A screen on its own object with a content child.
  template <class T>
  T* MakeScreen() {
    // The screen component sits on the root and its content on a child, so the content can be
    // switched without touching the object that carries the screen.
    GameObject* root = GameObject::Create("screen");
    T* screen = root->AddComponent<T>();
    screen->screenContent =
        engine::Ref<engine::Transform>(GameObject::Create("content", root->GetTransform())->GetTransform());
    return screen;
  }
  template <class T>
  engine::Ref<T> Child(engine::Component* parent, const char* name) {
    // Creates a new object under the parent for each call, so two labels never share one object.
    return engine::Ref<T>(GameObject::Create(name, parent->GetTransform())->AddComponent<T>());
  }
  // Inactive unless asked otherwise, so a popup found active was turned on by the screen under
  // test.
  engine::Ref<GameObject> Object(engine::Component* parent, const char* name, bool active = false) {
    GameObject* o = GameObject::Create(name, parent->GetTransform());
    o->SetActive(active);
    return engine::Ref<GameObject>(o);
  }
  // The provider with the time-score popups.
  template <class T>
  T* AddPopup(popups::PopupProvider* provider) {
    GameObject* root = GameObject::Create("popup");
    GameObject* content = GameObject::Create("content", root->GetTransform());
    // Hidden from the start, so IsShown can become true only through the provider or the popup
    // itself.
    content->SetActive(false);
    T* popup = root->AddComponent<T>();
    popup->popupContent = engine::Ref<engine::Transform>(content->GetTransform());
    // Entered straight into the provider's list, which is how a screen that knows only the popup
    // type can reach it.
    provider->gamePopups.emplace_back(popup);
    return popup;
  }

  engine::Ref<panels::LevelScorePanel> ScorePanel(engine::Component* parent) {
    auto panel = Child<panels::LevelScorePanel>(parent, "score");
    panel->fanCounterText = Child<engine::ui::Text>(panel.Get(), "fans");
    panel->objectiveScoreText = Child<engine::ui::Text>(panel.Get(), "target");
    // Green, so that reaching the target gives a colour the test can tell from the default one.
    panel->objectiveSuccessColor = engine::Color{0, 1, 0, 1};
    return panel;
  }

  FakeRace race;
  core::level::LevelRaceData raceData;
};

TEST_F(HudTest, TheClockShowsMinutesAndSecondsRoundedToTheSecond) {
  auto* label = GameObject::Create("label")->AddComponent<engine::ui::Text>();
  HudBuffer buffer{};
  // 75.3 rounds to 75 seconds, one minute and 15. 9.6 rounds up to 10, while 59.4 stays below the
  // minute. A negative time shows as zero, and 3725 gives 62 minutes and 5 seconds because the
  // clock has no hours.
  const std::pair<float, const char*> cases[] = {{75.3f, "01:15"},  {130.2f, "02:10"}, {9.6f, "00:10"},
                                                 {59.4f, "00:59"},  {0.0f, "00:00"},   {-3.0f, "00:00"},
                                                 {3725.0f, "62:05"}};
  for (const auto& [seconds, text] : cases) {
    WriteClock(label, seconds, buffer);
    EXPECT_EQ(label->GetText(), text) << seconds;
  }
}

// A race screen that counts its hooks.
class CountingScreen final : public RaceScreenBase {
 public:
  ENGINE_CLONEABLE(CountingScreen)
  [[nodiscard]] const screens::ScreenType& GetScreenType() const override {
    // Borrows the free-drive type, as the base class needs some type and this screen has none of
    // its own.
    return screens::LevelScreenType::FreeDriveRaceScreen;
  }
  int started = 0;
  int ticks = 0;

 protected:
  void OnRaceStarted() override { ++started; }
  void OnRaceTick(IRaceHud&) override { ++ticks; }
};

TEST_F(HudTest, ARaceScreenOpenedTwiceStartsOnceARaceAndClosesWithTheUnload) {
  auto* screen = MakeScreen<CountingScreen>();
  screen->Open(&raceData);
  // The second opening must replace the first binding and not add to it, or the start below would
  // be counted twice.
  screen->Open(&raceData);
  RaceEvents::OnRaceStarted.Invoke();
  EXPECT_EQ(screen->started, 1);
  EXPECT_EQ(screen->RaceData(), &raceData);
  Frames(3);
  EXPECT_EQ(screen->ticks, 3);
  // The race is still running here; the missing player vehicle alone holds back the ticks.
  race.hasPlayer = false;
  Frames(2);
  EXPECT_EQ(screen->ticks, 3);
  // The unload closes the screen with no call from the test, and the start raised after it must
  // find no listener.
  RaceEvents::OnRaceUnloaded.Invoke();
  EXPECT_FALSE(screen->IsOpen());
  EXPECT_FALSE(screen->IsRunning());
  RaceEvents::OnRaceStarted.Invoke();
  EXPECT_EQ(screen->started, 1);
}

TEST_F(HudTest, TheSliderFollowsTheRaceProgress) {
  auto* screen = MakeScreen<FreeDriveRaceScreen>();
  screen->handleBounds = Child<engine::ui::RectTransform>(screen, "bounds");
  // With the pivot at the left edge the handle's x runs from 0 to 400, so 25 percent is 100. The
  // fill takes the same progress as 0.25.
  screen->handleBounds->SetSizeDelta({400.0f, 20.0f});
  screen->handleBounds->SetPivot({0.0f, 0.5f});
  screen->positionSliderHandle = Child<engine::ui::RectTransform>(screen, "handle");
  screen->positionSliderFillImage = Child<engine::ui::Image>(screen, "fill");
  screen->Open(&raceData);
  RaceEvents::OnRaceStarted.Invoke();
  Frames(1);
  EXPECT_FLOAT_EQ(screen->positionSliderHandle->AnchoredPosition().x, 100.0f);
  EXPECT_FLOAT_EQ(screen->positionSliderFillImage->FillAmount(), 0.25f);
  // Past the finish: the handle has to stop at the right end, 400, and not run on to 560.
  race.progress = 140.0f;
  Frames(1);
  EXPECT_FLOAT_EQ(screen->positionSliderHandle->AnchoredPosition().x, 400.0f);
}

TEST_F(HudTest, EveryRaceKindHasAScreenOfItsOwnType) {
  using core::level::RaceType;
  // The order must match kinds below, since the two lists are compared index by index.
  std::vector<RaceScreenBase*> screens{MakeScreen<BeatTheTimeRaceScreen>(),     MakeScreen<CatchAndBreakRaceScreen>(),
                                       MakeScreen<CheckpointChaseRaceScreen>(), MakeScreen<ClassicAIRaceScreen>(),
                                       MakeScreen<FreeDriveRaceScreen>(),       MakeScreen<KnockoutRaceScreen>(),
                                       MakeScreen<PaceKeeperRaceScreen>(),      MakeScreen<RiskItAllRaceScreen>(),
                                       MakeScreen<TimeScoreRaceScreen>()};
  std::set<std::string> names;
  // A set keeps one copy of equal names, so two screens sharing a type would bring the size below
  // nine.
  for (RaceScreenBase* s : screens) names.insert(s->GetScreenType().EnumName());
  EXPECT_EQ(names.size(), 9u);
  const RaceType kinds[] = {RaceType::BeatTheClock, RaceType::CatchAndBreak, RaceType::CheckpointChase,
                            RaceType::ClassicRace,  RaceType::FreeDrive,     RaceType::KnockOut,
                            RaceType::PaceKeeper,   RaceType::RiskItAll,     RaceType::TimeScore};
  // Pairs each kind with its screen. The names do not always agree: BeatTheClock belongs to
  // BeatTheTimeRaceScreen.
  for (std::size_t i = 0; i < screens.size(); ++i)
    EXPECT_TRUE(screens::ScreenNavigator::ResultScreenFor(kinds[i]) == screens[i]->GetScreenType()) << i;
}

TEST_F(HudTest, TheTimeScoreCounterShowsAnyLengthAndTheWarningsComeOnceTheirTimeHolds) {
  auto* provider = GameObject::Create("popups")->AddComponent<popups::PopupProvider>();
  auto* hurry = AddPopup<popups::HurryUpPopup>(provider);
  auto* warning = AddPopup<popups::WarningTimerPopup>(provider);
  auto* screen = MakeScreen<TimeScoreRaceScreen>();
  screen->timeCounterText = Child<engine::ui::Text>(screen, "time");
  screen->Open(&raceData);
  RaceEvents::OnRaceStarted.Invoke();

  // Over two minutes, yet still written in seconds: 125.04 is cut to one decimal.
  RaceEvents::OnRemainingTimeChanged.Invoke(125.04f);
  EXPECT_EQ(screen->timeCounterText->GetText(), "125.0s");
  RaceEvents::OnRemainingTimeChanged.Invoke(45.34f);
  EXPECT_EQ(screen->timeCounterText->GetText(), "45.3s");
  EXPECT_FALSE(hurry->IsShown());
  // Exactly on the limit, which already counts as hurry-up time.
  RaceEvents::OnRemainingTimeChanged.Invoke(15.0f);
  Frames(1);
  EXPECT_TRUE(hurry->IsShown());
  EXPECT_TRUE(screen->timeCounterText->GetColor() == screen->hurryUpTimeColor);
  // Under six seconds the warning comes too, and its colour takes over from the hurry-up colour.
  RaceEvents::OnRemainingTimeChanged.Invoke(5.9f);
  Frames(1);
  EXPECT_TRUE(warning->IsShown());
  EXPECT_TRUE(screen->timeCounterText->GetColor() == screen->warningTimeColor);

  // The target reached takes both warnings off at once.
  race.score = 12500.0f;
  // The score equals the target exactly, which is enough to reach it.
  Frames(1);
  EXPECT_FALSE(hurry->IsShown());

  // A resume's countdown re-arms the warnings: shown again at the next tick.
  RaceEvents::OnCountdownTick.Invoke(0);
  EXPECT_TRUE(screen->timeCounterText->GetColor() == engine::Color::White());
  // Still hurry-up time but above the six-second limit, so only the hurry-up popup is due again.
  RaceEvents::OnRemainingTimeChanged.Invoke(10.0f);
  Frames(1);
  EXPECT_TRUE(hurry->IsShown());
  screen->Close();
  // The closed screen no longer listens, so the counter keeps the "10.0s" from before.
  RaceEvents::OnRemainingTimeChanged.Invoke(3.0f);
  EXPECT_EQ(screen->timeCounterText->GetText(), "10.0s");
}

TEST_F(HudTest, WithoutAPopupProviderTheTimeScoreScreenRunsQuietly) {
  auto* screen = MakeScreen<TimeScoreRaceScreen>();
  screen->Open(&raceData);
  RaceEvents::OnRaceStarted.Invoke();
  // 5.0 is under both limits at once, and the score set next is over the target, so showing and
  // hiding the popups are both tried with no provider in the scene.
  RaceEvents::OnRemainingTimeChanged.Invoke(5.0f);
  race.score = 20000.0f;
  Frames(2);
  screen->Close();
  EXPECT_EQ(log.CountContaining("PopupProvider"), 0);
}

TEST_F(HudTest, TheTimeScoreScreenHidesItsObjectivesARealSecondAfterTheRaceEnds) {
  auto* screen = MakeScreen<TimeScoreRaceScreen>();
  auto objectives = Child<panels::ObjectivePanel>(screen, "objectives");
  auto hide = Child<engine::ui::UiSequence>(screen, "hide");
  engine::ui::UiSequenceStep wait;
  wait.kind = engine::ui::UiSequenceStep::Kind::Interval;
  wait.duration = 1.0f;
  hide->SetSteps({wait});
  objectives->objectivePanelHideSequence = hide;
  screen->objectivePanel = objectives;
  screen->Open(&raceData);
  RaceEvents::OnRaceStarted.Invoke();
  // The race ends in slow motion: the panel still goes after one second of real time.
  engine::Time::SetTimeScale(0.2f);
  RaceEvents::OnRaceFinished.Invoke();
  // 54 frames are 0.9 seconds of real time, just too early.
  Frames(54);
  EXPECT_FALSE(hide->IsPlaying());
  // Now 63 frames, 1.05 seconds. In game time at a scale of 0.2 only 0.21 seconds have passed, so
  // a wait on scaled time would fail here.
  Frames(9);
  EXPECT_TRUE(hide->IsPlaying());
  engine::Time::SetTimeScale(1.0f);
  screen->Close();
}

TEST_F(HudTest, TheModeScreensWriteTheirNumbers) {
  auto* knockout = MakeScreen<KnockoutRaceScreen>();
  knockout->positionOrderIndicatorText = Child<engine::ui::Text>(knockout, "position");
  auto* classic = MakeScreen<ClassicAIRaceScreen>();
  classic->positionOrderIndicatorText = Child<engine::ui::Text>(classic, "position");
  classic->playerCountText = Child<engine::ui::Text>(classic, "count");
  auto* chase = MakeScreen<CheckpointChaseRaceScreen>();
  chase->timeCounterText = Child<engine::ui::Text>(chase, "time");
  chase->durationGainedText = Child<engine::ui::Text>(chase, "gained");
  chase->durationGainedPopup = Object(chase, "gained popup");
  auto* catcher = MakeScreen<CatchAndBreakRaceScreen>();
  catcher->distanceLeftText = Child<engine::ui::Text>(catcher, "distance");
  catcher->distanceLeftPopup = Object(catcher, "distance popup");
  catcher->minSpeedText = Child<engine::ui::Text>(catcher, "min speed");
  // Set before the screens open and the race starts, so the catch-and-break screen can put it into
  // its label.
  raceData.speedTrap = 60.0f;
  // All four listen to the same events, so the one start below sets them all running.
  for (RaceScreenBase* s : std::vector<RaceScreenBase*>{knockout, classic, chase, catcher}) s->Open(&raceData);
  RaceEvents::OnRaceStarted.Invoke();
  race.position = 3;
  race.remaining = 75.3f;
  // Almost nothing left to drive, for which the distance popup must stay closed.
  race.distance = 0.1f;
  Frames(1);
  EXPECT_EQ(knockout->positionOrderIndicatorText->GetText(), "3/4");
  EXPECT_EQ(classic->positionOrderIndicatorText->GetText(), "3");
  EXPECT_EQ(classic->playerCountText->GetText(), "4");
  EXPECT_EQ(chase->timeCounterText->GetText(), "01:15");
  EXPECT_FALSE(chase->durationGainedPopup->ActiveSelf());
  EXPECT_EQ(catcher->minSpeedText->GetText(), "60");
  EXPECT_FALSE(catcher->distanceLeftPopup->ActiveSelf());

  // One more checkpoint than in the last frame, which is what opens the gain popup.
  race.checkpoints = 1;
  race.distance = 250.0f;
  Frames(1);
  EXPECT_TRUE(chase->durationGainedPopup->ActiveSelf());
  // Equal to the fixture's time limit of 15 seconds, written as a clock.
  EXPECT_EQ(chase->durationGainedText->GetText(), "+00:15");
  EXPECT_TRUE(catcher->distanceLeftPopup->ActiveSelf());
  EXPECT_EQ(catcher->distanceLeftText->GetText(), "250 METERS");
  // The hides run on real time, also while the game is paused.
  engine::Time::SetTimeScale(0.0f);
  // Frames go on at a time scale of 0, so only tweens on real time get anywhere. The gain popup is
  // gone after 2.1 seconds.
  Seconds(2.1);
  EXPECT_FALSE(chase->durationGainedPopup->ActiveSelf());
  // The distance popup stays longer and is checked after 3.1 seconds in all.
  Seconds(1.0);
  EXPECT_FALSE(catcher->distanceLeftPopup->ActiveSelf());
}

TEST_F(HudTest, APaceKeeperBrieflyUnderTheLimitSeesOnlyTheSpeedUpSign) {
  auto* screen = MakeScreen<PaceKeeperRaceScreen>();
  screen->speedUpPopup = Object(screen, "speed up");
  screen->warningTimer = Object(screen, "warning");
  raceData.minimumSpeedLimit = 80.0f;
  screen->Open(&raceData);
  RaceEvents::OnRaceStarted.Invoke();
  // 70 against a limit of 80. One second is less than the 1.5 seconds the sign is given, so the
  // warning timer is not due yet.
  race.speed = 70.0f;
  Seconds(1.0);
  EXPECT_TRUE(screen->speedUpPopup->ActiveSelf());
  // Back above the limit before the change to the timer. Had the change stayed pending, it would
  // have come within this second and the warning check would fail.
  race.speed = 90.0f;
  Seconds(1.0);
  EXPECT_FALSE(screen->speedUpPopup->ActiveSelf());
  EXPECT_FALSE(screen->warningTimer->ActiveSelf());
  // Reversing counts as too slow, and 1.6 seconds is just past the change from sign to timer.
  race.speed = -60.0f;
  Seconds(1.6);
  EXPECT_FALSE(screen->speedUpPopup->ActiveSelf());
  EXPECT_TRUE(screen->warningTimer->ActiveSelf());
}

TEST_F(HudTest, TheLevelScreensButtonsWaitForTheRaceAndTheHighSpeedPopupShowsOnceAStreak) {
  auto* provider = GameObject::Create("popups")->AddComponent<popups::PopupProvider>();
  auto* highSpeed = AddPopup<popups::HighSpeedPopup>(provider);
  auto* hide = GameObject::Create("hide", highSpeed->GetTransform())->AddComponent<engine::ui::UiSequence>();
  // A short hide sequence of 0.1 seconds, made of nothing but a wait.
  hide->SetSteps({engine::ui::UiSequenceStep{.kind = engine::ui::UiSequenceStep::Kind::Interval, .duration = 0.1f}});
  highSpeed->hideSequence = engine::Ref<engine::ui::UiSequence>(hide);
  auto* screen = MakeScreen<LevelScreen>();
  screen->gameplayContent = Child<engine::ui::CanvasGroup>(screen, "content group");
  screen->settingsButton = Child<engine::ui::Button>(screen, "settings");
  screen->cameraButton = Child<engine::ui::Button>(screen, "camera");
  // A static shared by all level screens, so the test sets the delay it counts on.
  LevelScreen::ButtonTutorialDelay = 1.75f;
  screen->Open(&raceData);
  EXPECT_FALSE(screen->settingsButton->Interactable());
  RaceEvents::OnProgressStarted.Invoke();
  // 1.7 seconds fall just short of the 1.75 second delay, so the content is still fully
  // transparent.
  Seconds(1.7);
  EXPECT_FLOAT_EQ(screen->gameplayContent->Alpha(), 0.0f);
  // After 2.2 seconds the delay and the fade are both over, and the buttons respond.
  Seconds(0.5);
  EXPECT_FLOAT_EQ(screen->gameplayContent->Alpha(), 1.0f);
  EXPECT_TRUE(screen->settingsButton->Interactable());
  EXPECT_TRUE(screen->cameraButton->Interactable());

  // Ticks above 0 lock the camera button; only the 0 gives it back.
  RaceEvents::OnCountdownTick.Invoke(3);
  EXPECT_FALSE(screen->cameraButton->Interactable());
  RaceEvents::OnCountdownTick.Invoke(1);
  EXPECT_FALSE(screen->cameraButton->Interactable());
  RaceEvents::OnCountdownTick.Invoke(0);
  EXPECT_TRUE(screen->cameraButton->Interactable());

  // The screen pauses through IRaceHud, which the fake counts.
  screen->settingsButton->onClick.Invoke();
  EXPECT_EQ(race.pauses, 1);

  popups::PopupEvents::OnHighSpeedStatusChanged.Invoke(true, 0.0f);
  EXPECT_TRUE(highSpeed->IsShown());
  // Hidden by hand while the streak goes on. The next event, still true, must not bring the popup
  // back.
  highSpeed->Hide(false);
  popups::PopupEvents::OnHighSpeedStatusChanged.Invoke(true, 0.5f);
  EXPECT_FALSE(highSpeed->IsShown());
  // Only this false ends the streak, and the true after it starts a new one with its own popup.
  popups::PopupEvents::OnHighSpeedStatusChanged.Invoke(false, 0.5f);
  popups::PopupEvents::OnHighSpeedStatusChanged.Invoke(true, 0.0f);
  EXPECT_TRUE(highSpeed->IsShown());
  screen->Close();
  EXPECT_FALSE(highSpeed->IsShown());
}

TEST_F(HudTest, InAClassicRaceTheHighSpeedPopupNeverShowsAndAClosedSceneHidesNothing) {
  auto* provider = GameObject::Create("popups")->AddComponent<popups::PopupProvider>();
  auto* highSpeed = AddPopup<popups::HighSpeedPopup>(provider);
  auto* screen = MakeScreen<LevelScreen>();
  // Set before opening: the race type decides whether the level screen shows the high-speed popup
  // at all.
  raceData.raceType = core::level::RaceType::ClassicRace;
  screen->Open(&raceData);
  popups::PopupEvents::OnHighSpeedStatusChanged.Invoke(true, 0.0f);
  EXPECT_FALSE(highSpeed->IsShown());
  engine::Object::Destroy(provider->GetGameObject());
  // Gives the destroyed provider a frame to go, so that Close runs in a scene without one and must
  // not log about it.
  Frames(1);
  screen->Close();
  EXPECT_EQ(log.CountContaining("PopupProvider"), 0);
}

TEST_F(HudTest, TheCountdownScreenShowsEachTick) {
  auto* screen = MakeScreen<RaceCountdownScreen>();
  screen->countdownText = Child<engine::ui::Text>(screen, "count");
  screen->countdownTextShadow = Child<engine::ui::Text>(screen, "shadow");
  // Opened without data, as this screen needs only the ticks.
  screen->Open();
  for (int count : {3, 2, 1, 0}) {
    RaceEvents::OnCountdownTick.Invoke(count);
    EXPECT_EQ(screen->countdownText->GetText(), std::to_string(count));
    EXPECT_EQ(screen->countdownTextShadow->GetText(), std::to_string(count));
  }
  screen->Close();
  // After closing, the tick is not heard and the last number stays.
  RaceEvents::OnCountdownTick.Invoke(3);
  EXPECT_EQ(screen->countdownText->GetText(), "0");
}

TEST_F(HudTest, ASteadyFrameOfEveryRaceScreenAllocatesNothing) {
  auto* provider = GameObject::Create("popups")->AddComponent<popups::PopupProvider>();
  AddPopup<popups::HurryUpPopup>(provider);
  AddPopup<popups::WarningTimerPopup>(provider);
  std::vector<RaceScreenBase*> screens{MakeScreen<BeatTheTimeRaceScreen>(),     MakeScreen<CatchAndBreakRaceScreen>(),
                                       MakeScreen<CheckpointChaseRaceScreen>(), MakeScreen<ClassicAIRaceScreen>(),
                                       MakeScreen<FreeDriveRaceScreen>(),       MakeScreen<KnockoutRaceScreen>(),
                                       MakeScreen<PaceKeeperRaceScreen>(),      MakeScreen<RiskItAllRaceScreen>(),
                                       MakeScreen<TimeScoreRaceScreen>()};
  // These casts are unchecked and rest on the order of the list above, so reordering it means
  // changing the indexes.
  auto* beat = static_cast<BeatTheTimeRaceScreen*>(screens[0]);
  beat->timeCounterText = Child<engine::ui::Text>(beat, "time");
  auto* knockout = static_cast<KnockoutRaceScreen*>(screens[5]);
  knockout->positionOrderIndicatorText = Child<engine::ui::Text>(knockout, "position");
  auto* risk = static_cast<RiskItAllRaceScreen*>(screens[7]);
  risk->timeCounterText = Child<engine::ui::Text>(risk, "time");
  auto* score = static_cast<TimeScoreRaceScreen*>(screens[8]);
  score->timeCounterText = Child<engine::ui::Text>(score, "time");
  score->scorePanel = ScorePanel(score);
  // With 50 seconds left and two seconds to run, the time stays far from the warnings, so the
  // frames measured are steady ones.
  raceData.timeLimit = 60.0f;
  for (RaceScreenBase* s : screens) s->Open(&raceData);
  RaceEvents::OnRaceStarted.Invoke();
  race.remaining = 50.0f;
  Frames(30);  // the start's fades end
  // Reset only now, so that opening the screens and the start's fades are not counted.
  engine::alloccount::g_allocations = 0;
  for (int i = 0; i < 120; ++i) {
    race.remaining -= 1.0f / 60.0f;
    // Cycles through 1, 2 and 3, so the knockout label gets a new text in every frame and cannot
    // pass by leaving it alone.
    race.position = 1 + i % 3;
    race.score += 97.0f;
    // The streak begins halfway, so the measurement covers the score panel both without and with
    // its arrow.
    if (i == 60) popups::PopupEvents::OnHighSpeedStatusChanged.Invoke(true, 0.0f);
    RaceEvents::OnRemainingTimeChanged.Invoke(race.remaining);
    Frames(1);
  }
  // Read before the checks, whose own strings could otherwise add to the count.
  const long long allocations = engine::alloccount::g_allocations;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(score->timeCounterText->GetText(), "48.0s");
  // 120 frames of 97 points make 11,640, and 120 steps of a sixtieth take the clock from 50 to 48.
  EXPECT_EQ(score->scorePanel->fanCounterText->GetText(), "11,640<sprite name=\"Arrow\">");
}

TEST_F(HudTest, TheLevelScreensSpeedPanelShowsSpeedAndGearWhileOpenWithoutAllocating) {
  auto* level = MakeScreen<LevelScreen>();
  auto speed = Child<LevelVehicleSpeedPanel>(level, "speed");
  speed->speedCounterText = Child<engine::ui::Text>(speed.Get(), "kmh");
  speed->gearCounterText = Child<engine::ui::Text>(speed.Get(), "gear");
  level->speedPanel = speed;
  race.speed = 85.7f;
  Frames(1);
  EXPECT_EQ(speed->speedCounterText->GetText(), "");  // closed: nothing read
  level->Open(&raceData);
  Frames(1);
  // The fraction is dropped, not rounded, and the speed is padded to three digits: 85.7 reads
  // "085".
  EXPECT_EQ(speed->speedCounterText->GetText(), "085");
  EXPECT_EQ(speed->gearCounterText->GetText(), "3");
  // Gear 0 reads "N" and a negative gear "R". A speed beyond three digits is held at 999.
  const struct {
    float kmh;
    int gear;
    const char* speedShown;
    const char* gearShown;
  } cases[] = {{0.0f, 0, "000", "N"}, {12.0f, -1, "012", "R"}, {1234.0f, 6, "999", "6"}};
  engine::alloccount::g_allocations = 0;
  for (const auto& c : cases) {
    race.speed = c.kmh;
    race.gear = c.gear;
    Frames(1);
    EXPECT_EQ(speed->speedCounterText->GetText(), c.speedShown);
    EXPECT_EQ(speed->gearCounterText->GetText(), c.gearShown);
  }
  // The text checks inside the loop fall within the count too, so they must not allocate either.
  EXPECT_EQ(engine::alloccount::g_allocations, 0);
  level->Close();
  race.speed = 50.0f;
  Frames(1);
  // Closed again, the panel stops reading the race and keeps the last speed it showed.
  EXPECT_EQ(speed->speedCounterText->GetText(), "999");
}

TEST_F(HudTest, TheTimeScoreScreenKeepsTheScoreAgainstTheTargetWhileTheRaceRuns) {
  auto* screen = MakeScreen<TimeScoreRaceScreen>();
  screen->scorePanel = ScorePanel(screen);
  panels::LevelScorePanel* panel = screen->scorePanel.Get();
  screen->Open(&raceData);
  RaceEvents::OnRaceStarted.Invoke();
  EXPECT_EQ(panel->objectiveScoreText->GetText(), "12,500");
  // The score is cut to whole points: 1234.9 shows as "1,234".
  race.score = 1234.9f;
  Frames(1);
  EXPECT_EQ(panel->fanCounterText->GetText(), "1,234");
  popups::PopupEvents::OnHighSpeedStatusChanged.Invoke(true, 0.5f);
  Frames(1);
  EXPECT_EQ(panel->fanCounterText->GetText(), "1,234<sprite name=\"Arrow\">");
  // Over the target of 12500, which turns the target's text to the success colour.
  race.score = 12600.0f;
  Frames(1);
  EXPECT_EQ(panel->objectiveScoreText->GetColor(), panel->objectiveSuccessColor);
  screen->Close();
  // Closed, the streak no longer reaches the panel and the next race starts plain.
  popups::PopupEvents::OnHighSpeedStatusChanged.Invoke(true, 1.0f);
  race.score = 0.0f;
  // The same screen is used again on purpose: the arrow, the score and the success colour of the
  // first race must not carry over.
  screen->Open(&raceData);
  RaceEvents::OnRaceStarted.Invoke();
  Frames(1);
  EXPECT_EQ(panel->fanCounterText->GetText(), "0");
  EXPECT_EQ(panel->objectiveScoreText->GetColor(), panel->defaultObjectiveColor);
  screen->Close();
}

}  // namespace
}  // namespace ui::hud
