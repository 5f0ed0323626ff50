/*
 * Drives the race popups against a simulated clock and checks what a player would see or hear:
 * visibility, label text, scale, icons and sound keys. A fixture builds each popup with a hidden
 * content child and injects an audio service that only records keys. The tests then call the popup
 * directly, go through the provider, or invoke the shared static events, and step time with Frames
 * or Seconds before checking. Because those events and the time scale are global, a popup left
 * listening or a scale left changed could affect later steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/di/container.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/types.h"
#include "race/contracts/race_events.h"
#include "services/audio/i_audio_service.h"
#include "ui/popups/popup_provider.h"
#include "ui/popups/race_popups.h"
#include "ui/popups/types.h"

namespace ui::popups {
namespace {

using engine::GameObject;

class RecordingAudio final : public services::audio::IAudioService {
 public:
  // Keys in call order. The volume is dropped, so tests can check which sounds played and when,
  // but not how loud.
  std::vector<std::string> played;
  void Initialize() override {}
  void PlayClip(const core::level_audio::ClipData&) override {}
  // Builds an owned string from the view, so the record stays valid after the caller's buffer is
  // gone.
  void PlaySfx(std::string_view key, float) override { played.emplace_back(key); }
  void PlaySfxAtPosition(const engine::Vector3&, std::string_view) override {}
  void PlayRandomSfxAtPosition(const engine::Vector3&, const std::vector<std::string>&) override {}
  void PlayMusic(std::string_view, int, bool) override {}
  void StopMusic() override {}
  void SetMusicVolume(float, bool) override {}
  void SetSoundVolume(float, bool) override {}
  [[nodiscard]] float GetSoundVolume() const override { return 1.0f; }
  [[nodiscard]] bool IsSoundMuted() const override { return false; }
  void SetIsSoundMuted(bool) override {}
};

class PopupsTest : public engine::testing::WorldFixture {
 protected:
  // The default member initialisers run before this body, so audio already exists when it is
  // bound. Types are registered before any test creates a component.
  PopupsTest() {
    engine::ui::RegisterUiTypes();
    RegisterPopupsTypes();
    engine::di::ContainerBuilder builder;
    builder.RegisterInstance<services::audio::IAudioService>(audio);
    container = builder.Build();
  }
  // The time scale is global. One test sets it to 0, and a fatal exit there would otherwise leave
  // the following tests with frozen game time.
  ~PopupsTest() override { engine::Time::SetTimeScale(1.0f); }

  // A popup object with a content child (hidden until shown), injected with the test's audio.
  template <class T>
  T* Make(const char* name) {
    GameObject* root = GameObject::Create(name);
    GameObject* content = GameObject::Create("content", root->GetTransform());
    // Only the child is switched off. The root that carries the popup component stays as created.
    content->SetActive(false);
    T* popup = root->AddComponent<T>();
    popup->popupContent = engine::Ref<engine::Transform>(content->GetTransform());
    // Injection comes after the content is assigned and before the popup is returned, so a test
    // can call Show straight away.
    popup->Inject(*container);
    return popup;
  }
  // A sequence that only waits: a stand-in for an authored show or hide.
  static engine::ui::UiSequence* Wait(GameObject* on, float seconds) {
    auto* sequence = GameObject::Create("sequence", on->GetTransform())->AddComponent<engine::ui::UiSequence>();
    engine::ui::UiSequenceStep step;
    step.kind = engine::ui::UiSequenceStep::Kind::Interval;
    step.duration = seconds;
    sequence->SetSteps({step});
    return sequence;
  }

  // Shared with the container, so the popups write to the same recorder that the tests read.
  std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
  std::shared_ptr<engine::di::Container> container;
};

// Covers both ways of hiding. Hide(false) must be finished on return, with no frame in between.
// Hide(true) leaves the popup shown until its sequence is over.
TEST_F(PopupsTest, AHideWithoutAnimationEndsBeforeItReturnsAndAnAnimatedOneWhenItsSequenceEnds) {
  auto* popup = Make<HighSpeedPopup>("high speed");
  popup->hideSequence = engine::Ref<engine::ui::UiSequence>(Wait(popup->GetGameObject(), 0.5f));
  popup->Show({});
  EXPECT_TRUE(popup->IsShown());
  popup->Hide(false);
  EXPECT_FALSE(popup->IsShown());

  popup->Show({});
  popup->Hide(true);
  EXPECT_TRUE(popup->IsShown());
  // 0.6 s is just past the 0.5 s hide sequence.
  Seconds(0.6);
  EXPECT_FALSE(popup->IsShown());
}

TEST_F(PopupsTest, TheHurryUpWarningGoesAwayWhenHiddenAndSoundsOnce) {
  auto* popup = Make<HurryUpPopup>("hurry up");
  popup->sequence = engine::Ref<engine::ui::UiSequence>(Wait(popup->GetGameObject(), 0.3f));
  popup->StartShowHideWithDelay(0.0f, 3.0f);
  // Even a run with zero delay is given two frames to start before it is checked.
  Frames(2);
  EXPECT_TRUE(popup->IsShown());
  // Comparing the whole list, not just its last entry, also catches a second or a different sound
  // up to this point.
  EXPECT_EQ(audio->played, std::vector<std::string>{"sfx_hurryUpAlertSound"});
  Seconds(3.2);
  // It has no hide sequence; it must still leave the screen.
  EXPECT_FALSE(popup->IsShown());
}

// Delays count scaled time. At scale 0 a full second passes without using up any of the 0.5 s
// delay; at scale 1 the popup appears within 0.6 s. A newer run then takes over from the older
// one, so the older hide has no effect.
TEST_F(PopupsTest, ATimedShowWaitsForGameTimeAndOnlyTheNewestRunHides) {
  auto* popup = Make<HurryUpPopup>("hurry up");
  engine::Time::SetTimeScale(0.0f);
  popup->StartShowHideWithDelay(0.5f, 3.0f);
  Seconds(1.0);
  EXPECT_FALSE(popup->IsShown());
  engine::Time::SetTimeScale(1.0f);
  Seconds(0.6);
  EXPECT_TRUE(popup->IsShown());

  // Shown again 2 s into the first run: the first run's hide (at 3 s) must not cut the second.
  Seconds(2.0);
  // The first run has been on screen for about 2.1 s, so its hide would fall about 0.9 s from
  // here.
  popup->StartShowHideWithDelay(0.0f, 3.0f);
  // 1.5 s is past the first run's hide but only halfway through the second run's 3 s.
  Seconds(1.5);
  EXPECT_TRUE(popup->IsShown());
  // Now 3.2 s into the second run, so its own hide must have happened.
  Seconds(1.7);
  EXPECT_FALSE(popup->IsShown());
}

TEST_F(PopupsTest, ATimedRunEndsQuietlyWhenThePopupIsDestroyed) {
  auto* popup = Make<HurryUpPopup>("hurry up");
  popup->StartShowHideWithDelay(0.5f, 1.0f);
  // Destroyed while the 0.5 s delay is still pending. The 2 s that follow cover the delay and the
  // 1 s display, so a run that still touched the popup would have had time to log an error or play
  // its sound.
  engine::Object::Destroy(popup->GetGameObject());
  Seconds(2.0);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
  EXPECT_TRUE(audio->played.empty());
}

TEST_F(PopupsTest, TheHighSpeedStreakShowsItsWholeLengthToTheMillisecond) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Seconds are padded to two digits and never split into minutes, so 65.2 stays 65.200. Negative
  // input gives zero, and rounding to the millisecond carries over: 9.9996 becomes 10.000, not
  // 9.1000 or 09.999.
  for (const Case& c : {Case{3.456f, "03.456"}, Case{3.05f, "03.050"}, Case{65.2f, "65.200"}, Case{0.0f, "00.000"},
                        Case{-1.0f, "00.000"}, Case{9.9996f, "10.000"}}) {
    char out[24];
    // The returned length, not a terminator, decides how much of the buffer is compared.
    const int n = HighSpeedPopup::FormatStreak(c.seconds, out, sizeof out);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(n)), c.text) << c.seconds;
  }
}

TEST_F(PopupsTest, TheHighSpeedPopupFollowsItsStreakAndEveryStreakGrowsFromNormalSize) {
  auto* popup = Make<HighSpeedPopup>("high speed");
  auto* text = GameObject::Create("timer", popup->popupContent.Get())->AddComponent<engine::ui::Text>();
  popup->highSpeedTimerText = engine::Ref<engine::ui::Text>(text);
  popup->hideSequence = engine::Ref<engine::ui::UiSequence>(Wait(popup->GetGameObject(), 0.2f));
  engine::Transform* content = popup->popupContent.Get();

  popup->Show({});
  PopupEvents::OnHighSpeedStatusChanged.Invoke(true, 3.05f);
  EXPECT_EQ(text->GetText(), "03.050");
  // Nine seconds of display must grow the content by more than 5 percent, which makes the later
  // reset to 1 a real check.
  Seconds(9.0);
  EXPECT_GT(content->LocalScale().x, 1.05f);
  // The ending event carries the final length, so the label becomes 09.000 as the 0.2 s hide
  // sequence starts.
  PopupEvents::OnHighSpeedStatusChanged.Invoke(false, 9.0f);
  Seconds(0.3);
  EXPECT_FALSE(popup->IsShown());
  EXPECT_FLOAT_EQ(content->LocalScale().x, 1.0f);

  popup->Show({});
  // Growth starts again from 1 on each show; after one second it must still be below 1.05.
  EXPECT_FLOAT_EQ(content->LocalScale().x, 1.0f);
  Seconds(1.0);
  EXPECT_LT(content->LocalScale().x, 1.05f);
  // Hidden, it no longer listens.
  popup->Hide(false);
  // A popup still subscribed would change the label to 07.000.
  PopupEvents::OnHighSpeedStatusChanged.Invoke(true, 7.0f);
  EXPECT_EQ(text->GetText(), "09.000");
}

// Remaining time ticking down one frame at a time from `from` to zero.
void CountDown(float from, float dt = 1.0f / 60.0f) {
  // The loop runs on until t is within one step below zero, and the clamp turns that last value
  // into exactly 0. From 0.03 with a step of 0.0167 it sends 0.03, 0.0133 and 0.
  for (float t = from; t > -dt; t -= dt) race::contracts::RaceEvents::OnRemainingTimeChanged.Invoke(t > 0 ? t : 0.0f);
}

// The expected beeps equal the starting time rounded up: 6.0 and 5.99 give 6, and 4.5 gives 5.
// Showing the popup part way through a second therefore still beeps for that second, while
// reaching zero adds no beep.
TEST_F(PopupsTest, TheWarningTimerBeepsOnceAWholeSecondWhereverItIsShown) {
  struct Case {
    const char* why;
    bool withData;
    float shownAt;
    int beeps;
  };
  for (const Case& c :
       {Case{"at 6 s, as the time-score screen shows it", true, 6.0f, 6}, Case{"just under 6 s", true, 5.99f, 6},
        Case{"after a resume at 4.5 s", true, 4.5f, 5}, Case{"without the time", false, 4.5f, 5}}) {
    // The recorder lasts for the whole test, so it is emptied to count each case separately.
    audio->played.clear();
    auto* popup = Make<WarningTimerPopup>("warning");
    auto* text = GameObject::Create("timer", popup->popupContent.Get())->AddComponent<engine::ui::Text>();
    popup->timerText = engine::Ref<engine::ui::Text>(text);
    // Without data the popup first learns the time from the next event, at about 4.483 s, which
    // still belongs to the fifth second.
    popup->Show(c.withData ? PopupData(c.shownAt) : PopupData());
    // Starts one frame below the shown time. For 6.0 the first event is about 5.983, the same
    // second once rounded up, so it must not beep again.
    CountDown(c.shownAt - 1.0f / 60.0f);
    EXPECT_EQ(static_cast<int>(audio->played.size()), c.beeps) << c.why;
    EXPECT_EQ(text->GetText(), "0.0s") << c.why;
    // Hiding also protects the next case: an earlier popup that kept listening would add its beeps
    // to the same recorder.
    popup->Hide(false);
    race::contracts::RaceEvents::OnRemainingTimeChanged.Invoke(3.5f);
    EXPECT_EQ(text->GetText(), "0.0s") << c.why << ": hidden, it no longer listens";
  }
}

TEST_F(PopupsTest, TheTargetPopupShowsTheReachedScoreTickedThenTurnsBack) {
  auto* popup = Make<TargetScoreInfoPopup>("target");
  GameObject* content = popup->popupContent->GetGameObject();
  popup->targetScoreIndicator = engine::Ref<engine::ui::Text>(
      GameObject::Create("score", content->GetTransform())->AddComponent<engine::ui::Text>());
  popup->checkBox = engine::Ref<GameObject>(GameObject::Create("box", content->GetTransform()));
  popup->checkBoxIcon = engine::Ref<GameObject>(GameObject::Create("tick", content->GetTransform()));
  popup->targetScoreInfo = engine::Ref<GameObject>(GameObject::Create("info", content->GetTransform()));
  popup->checkBox->SetActive(false);
  popup->checkBoxIcon->SetActive(false);
  popup->hideSequence = engine::Ref<engine::ui::UiSequence>(Wait(popup->GetGameObject(), 0.2f));

  popup->ShowTargetReached(12500.0f, 0.5f, 3.0f);
  // The box is switched on by the call itself, before the 0.5 s delay has passed.
  EXPECT_TRUE(popup->checkBox->ActiveSelf());
  Seconds(0.4);
  EXPECT_FALSE(popup->IsShown());
  Seconds(0.2);
  EXPECT_TRUE(popup->IsShown());
  EXPECT_EQ(popup->targetScoreIndicator->GetText(), "12,500");
  // The run is now about 3.9 s old. The 0.5 s delay, 3 s display and 0.2 s hide end at 3.7 s.
  Seconds(3.3);
  EXPECT_FALSE(popup->IsShown());
  // After hiding, the popup is back in its unticked layout with the info visible, so the next show
  // does not inherit the tick.
  EXPECT_FALSE(popup->IsChecked());
  EXPECT_FALSE(popup->checkBox->ActiveSelf());
  EXPECT_FALSE(popup->checkBoxIcon->ActiveSelf());
  EXPECT_TRUE(popup->targetScoreInfo->ActiveSelf());
}

TEST_F(PopupsTest, TheProviderReachesEachPopupByTypeAndLogsAMissingOne) {
  auto* hurry = Make<HurryUpPopup>("hurry up");
  auto* warning = Make<WarningTimerPopup>("warning");
  auto* provider = GameObject::Create("popups")->AddComponent<PopupProvider>();
  provider->gamePopups = {engine::Ref<BasePopup>(hurry), engine::Ref<BasePopup>(warning)};
  // The instance must be available as soon as the component is added, without waiting for a frame.
  ASSERT_EQ(PopupProvider::Instance(), provider);

  EXPECT_EQ(provider->GetPopupOfType(PopupType::WarningTimerPopup), warning);
  EXPECT_EQ(provider->Get<HurryUpPopup>(PopupType::HurryUpPopup), hurry);
  provider->ShowPopup(PopupType::HurryUpPopup);
  EXPECT_TRUE(hurry->IsShown());
  EXPECT_FALSE(warning->IsShown());
  provider->HidePopup(PopupType::HurryUpPopup, false);
  EXPECT_FALSE(hurry->IsShown());
  provider->ShowPopupWithDelay(PopupType::WarningTimerPopup, 0.2f, 1.0f, 5.5f);
  EXPECT_FALSE(warning->IsShown());
  Seconds(0.3);
  EXPECT_TRUE(warning->IsShown());
  // Checked before the failed lookups below, so it proves that finding registered popups logs
  // nothing.
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);

  EXPECT_EQ(provider->GetPopupOfType(PopupType::HighSpeedPopup), nullptr);
  provider->ShowPopup(PopupType::ObjectivePopup);
  // One message comes from the direct lookup and one from ShowPopup, since neither type is in the
  // list. Both calls return normally.
  EXPECT_EQ(log.CountContaining("[PopupProvider] PopupProvider Does Not Contain Popup"), 2);
}

TEST_F(PopupsTest, WithoutAProviderTheCheckedCallsDoNothing) {
  // A provider left over from another test would make the checks below meaningless, so the test
  // stops here if one exists.
  ASSERT_FALSE(PopupProvider::Exists());
  HidePopupIfAny(PopupType::HighSpeedPopup, false);
  ShowPopupIfAny(PopupType::HurryUpPopup);
  ShowPopupWithDelayIfAny(PopupType::HurryUpPopup, 0.0f, 1.0f);
  EXPECT_EQ(FindPopup(PopupType::HurryUpPopup), nullptr);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

}  // namespace
}  // namespace ui::popups

namespace ui::popups {
namespace {

// The label and the counter change at different moments. On the second overtake the label becomes
// COMBO at once, while the counter keeps 1X and reaches 2X within 0.15 s.
TEST_F(PopupsTest, TheComboPopupCountsOvertakesAndPlaysTheFailOnlyAfterACrash) {
  auto* popup = Make<ScoreComboPopup>("combo");
  GameObject* content = popup->popupContent->GetGameObject();
  popup->comboBonusText = engine::Ref<engine::ui::Text>(
      GameObject::Create("bonus", content->GetTransform())->AddComponent<engine::ui::Text>());
  popup->comboCounterText = engine::Ref<engine::ui::Text>(
      GameObject::Create("count", content->GetTransform())->AddComponent<engine::ui::Text>());
  popup->comboTimeIndicator = engine::Ref<engine::ui::Image>(
      GameObject::Create("time", content->GetTransform())->AddComponent<engine::ui::Image>());
  popup->hideSequence = engine::Ref<engine::ui::UiSequence>(Wait(popup->GetGameObject(), 0.2f));
  popup->comboFailSequence = engine::Ref<engine::ui::UiSequence>(Wait(popup->GetGameObject(), 0.5f));

  popup->Show(1);
  EXPECT_EQ(popup->comboBonusText->GetText(), "OVERTAKE");
  EXPECT_EQ(popup->comboCounterText->GetText(), "1X");
  PopupEvents::OnComboIndexChanged.Invoke(2, 0.0f);
  EXPECT_EQ(popup->comboBonusText->GetText(), "COMBO");
  EXPECT_EQ(popup->comboCounterText->GetText(), "1X");
  Seconds(0.15);
  EXPECT_EQ(popup->comboCounterText->GetText(), "2X");
  PopupEvents::OnComboTimeLeft.Invoke(1.5f);
  EXPECT_FLOAT_EQ(popup->comboTimeIndicator->FillAmount(), 1.0f);

  // Timed out: the plain hide only.
  PopupEvents::OnComboEnded.Invoke(false);
  // Covers the 0.2 s hide but not the 0.5 s fail sequence, so playing the fail here would leave
  // the popup visible and be caught.
  Seconds(0.3);
  EXPECT_FALSE(popup->IsShown());

  // Broken by a crash: the fail animation first, then the hide.
  popup->Show(1);
  PopupEvents::OnComboEnded.Invoke(true);
  // After a crash the fail (0.5 s) and the hide (0.2 s) run one after the other, ending at 0.7 s.
  // The popup is therefore still visible at 0.5 s and gone at 0.8 s.
  Seconds(0.5);
  EXPECT_TRUE(popup->IsShown());
  Seconds(0.3);
  EXPECT_FALSE(popup->IsShown());
  // Hidden, it no longer listens.
  PopupEvents::OnComboIndexChanged.Invoke(3, 0.0f);
  // The counter normally changes with a short delay, so time must pass before an unwanted update
  // could show.
  Seconds(0.2);
  EXPECT_EQ(popup->comboCounterText->GetText(), "1X");
  EXPECT_EQ(popup->comboBonusText->GetText(), "OVERTAKE");
}

}  // namespace
}  // namespace ui::popups

#include "ui/popups/objective_popup.h"

namespace ui::popups {
namespace {

class ObjectivePopupTest : public PopupsTest {
 protected:
  // The base constructor has already registered the types and built the container, which Make
  // needs.
  ObjectivePopupTest() {
    popup = Make<ObjectivePopup>("Objectives");
    popup->firstObjective = Card("First");
    popup->secondObjective = Card("Second");
  }
  // The fixture calls Inject on the popup only, before the cards exist. The sounds recorded later
  // show that the cards still reach the audio service.
  ObjectiveCard* Card(const char* name) {
    GameObject* go = GameObject::Create(name, popup->popupContent.Get());
    auto* card = go->AddComponent<ObjectiveCard>();
    card->objectiveText = GameObject::Create("text", go->GetTransform())->AddComponent<engine::ui::Text>();
    card->objectiveImage = GameObject::Create("icon", go->GetTransform())->AddComponent<engine::ui::Image>();
    return card;
  }
  static std::string Icon(ObjectiveCard* card) {
    const auto& sprite = card->objectiveImage->GetSprite();
    // With no sprite this gives an empty name, so a missing icon fails the comparison instead of
    // dereferencing null.
    return sprite ? sprite->name : std::string();
  }
  ObjectivePopup* popup = nullptr;
};

TEST_F(ObjectivePopupTest, ATimeScoreRaceShowsItsTwoObjectivesThenTheirOutcome) {
  core::level::LevelRaceData race;
  race.raceType = core::level::RaceType::TimeScore;
  race.timeLimit = 20;
  race.minScoreTarget = 12500;
  popup->Show(ObjectivePopupData{&race, nullptr});
  ObjectiveCard* first = popup->firstObjective.Get();
  ObjectiveCard* second = popup->secondObjective.Get();
  EXPECT_EQ(first->objectiveText->GetText(), "FINISH IN  <voffset=-4><size=150%><color=#DCFF03>20 SECONDS");
  EXPECT_EQ(second->objectiveText->GetText(), "REACH  <voffset=-4><size=150%><color=#DCFF03>12,500 SCORE");
  EXPECT_EQ(Icon(first), "Dot");
  // With no result yet the card is neither met nor failed, and plays the neutral result sound.
  second->PlayObjectiveSound();

  // Time left but short of the target: the first is met, the second failed in red.
  race::contracts::RaceResultData result;
  result.RemainingTime = 0.5f;
  // One point below the 12,500 target, the closest score that must still fail.
  result.Score = 12499;
  popup->Show(ObjectivePopupData{&race, &result});
  EXPECT_TRUE(first->IsSuccess());
  EXPECT_EQ(Icon(first), "Tick");
  EXPECT_FALSE(second->IsSuccess());
  EXPECT_EQ(Icon(second), "Cross");
  EXPECT_EQ(second->objectiveText->GetText(), "REACH  <voffset=-4><size=150%><color=#F14D4D>12,500 SCORE");
  // The failed second card is played before the first, which fixes the order of the last two keys
  // expected below.
  second->PlayObjectiveSound();
  first->PlayObjectiveSound();
  EXPECT_EQ(audio->played,
            (std::vector<std::string>{"sfx_resultSound", "sfx_objectiveFailedSound", "sfx_objectiveComplete"}));

  // At the target exactly it is met; no time left fails the first.
  result.RemainingTime = 0;
  result.Score = 12500;
  popup->Show(ObjectivePopupData{&race, &result});
  // The two limits differ: a score equal to the target counts as met, while a remaining time of
  // exactly 0 counts as failed.
  EXPECT_FALSE(first->IsSuccess());
  EXPECT_TRUE(second->IsSuccess());
}

TEST_F(ObjectivePopupTest, AClassicRaceHasOneObjectiveAndOtherKindsNone) {
  core::level::LevelRaceData race;
  race.raceType = core::level::RaceType::ClassicRace;
  popup->Show(ObjectivePopupData{&race, nullptr});
  EXPECT_EQ(popup->firstObjective->objectiveText->GetText(), "FINISH  <voffset=-4><size=150%><color=#DCFF03>1st PLACE");
  // The unused second card is switched off, not left with old text.
  EXPECT_FALSE(popup->secondObjective->GetGameObject()->ActiveSelf());
  race::contracts::RaceResultData result;
  result.Position = 2;
  popup->Show(ObjectivePopupData{&race, &result});
  EXPECT_FALSE(popup->firstObjective->IsSuccess());
  result.Position = 1;
  popup->Show(ObjectivePopupData{&race, &result});
  EXPECT_TRUE(popup->firstObjective->IsSuccess());

  for (auto type : {core::level::RaceType::BeatTheClock, core::level::RaceType::FreeDrive}) {
    race.raceType = type;
    popup->Show(ObjectivePopupData{&race, nullptr});
    // The popup was last shown for a classic race and not hidden since, so Show itself must take
    // it off the screen.
    EXPECT_FALSE(popup->IsShown());
  }
  // Without the race there is nothing to say.
  popup->Show(PopupData{});
  EXPECT_FALSE(popup->IsShown());
  // A hidden card makes no sound.
  popup->secondObjective->PlayObjectiveSound();
  // The list covers the whole test, so none of the Show calls above played a sound on their own
  // either.
  EXPECT_TRUE(audio->played.empty());
}

}  // namespace
}  // namespace ui::popups
