#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/records/vehicle_control_data.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/testing/world_fixture.h"
#include "foundation/injection/lifetime_scope_wrapper.h"
#include "foundation/localdata/storage.h"
#include "race/contracts/race_tutorial_pause.h"
#include "tutorial/data/tutorial_data.h"
#include "tutorial/data/tutorial_local_data.h"
#include "tutorial/runtime/tutorial_service.h"
#include "tutorial/steps/game_tutorial_steps.h"
#include "tutorial/steps/step_registry.h"
#include "tutorial/steps/tutorial_step_ids.h"

namespace tutorial::steps::test {

// A tutorial popup that counts its shows and hides; pressed by the test.
class FakePopup final : public engine::Component, public IControllerSelectView {
 public:
  void ShowTutorialPopup() override {
    ++shows;
    shown = true;
  }
  void HideTutorialPopup() override { shown = false; }
  engine::Event<>& GeneralButtonClicked() override { return clicked; }
  [[nodiscard]] engine::CancellationToken PopupLifetime() const override { return _lifetime.Token(); }
  [[nodiscard]] int SelectedOption() const override { return option; }
  void Press() { clicked.Invoke(); }

  engine::Event<> clicked;
  int shows = 0;
  bool shown = false;
  int option = 1;

 protected:
  void OnDestroyed() override { _lifetime.Cancel(); }
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  engine::CancellationTokenSource _lifetime;
};

// The race as the steps see it: its tutorial pause stops the game clock, as the real one does.
class FakeRace final : public race::contracts::IRaceTutorialPause {
 public:
  engine::Task<> EnterTutorialPauseAsync() override {
    ++pauses;
    paused = true;
    engine::Time::SetTimeScale(0);
    co_return;
  }
  void ResumeFromTutorialPause() override {
    if (!paused) return;
    paused = false;
    engine::Time::SetTimeScale(1);
  }
  [[nodiscard]] bool IsInTutorialPause() const override { return paused; }
  bool paused = false;
  int pauses = 0;
};

class FakeLevelScreen final : public ITutorialLevelScreen {
 public:
  explicit FakeLevelScreen(std::shared_ptr<FakeRace> race) : _race(std::move(race)) {}
  void SetButtonTutorialDelay(float seconds) override {
    delay = seconds;
    setWhilePaused = _race->paused;
  }
  float delay = 1.75f;
  bool setWhilePaused = false;

 private:
  std::shared_ptr<FakeRace> _race;
};

inline std::shared_ptr<runtime::TutorialService> g_service;
inline std::shared_ptr<FakeRace> g_race;
inline std::shared_ptr<FakeLevelScreen> g_levelScreen;

class StepsTestScope final : public foundation::injection::LifetimeScopeWrapper<StepsTestScope> {
 protected:
  void Configure(engine::di::ContainerBuilder& b) override {
    b.RegisterInstance<runtime::TutorialService>(g_service);
    if (g_race) b.RegisterInstance<race::contracts::IRaceTutorialPause>(g_race);
    b.RegisterInstance<ITutorialLevelScreen>(g_levelScreen);
  }
};

}  // namespace tutorial::steps::test

ENGINE_TYPE_NAME(tutorial::steps::test::FakePopup, "Tutorial.Steps.Tests.FakePopup");
ENGINE_TYPE_NAME(tutorial::steps::test::StepsTestScope, "Tutorial.Steps.Tests.StepsTestScope");

namespace {

using namespace tutorial::steps;
using tutorial::data::TutorialCheckpointData;
using tutorial::data::TutorialContainer;
using tutorial::data::TutorialData;
using tutorial::data::TutorialLocalData;
using tutorial::data::TutorialObjectRefs;
using tutorial::data::TutorialStepData;
using tutorial::steps::test::FakePopup;
using vehicle::inputtypes::ControllerType;
namespace t = tutorial::steps::test;

// The three start tutorials, shaped as the game's content: checkpoint and step ids, the
// controller checkpoint's six condition lists (the last without steps) and the manual steps.
void AddGameTutorials(TutorialContainer& container) {
  auto step = [](const char* id, bool manual) {
    auto s = std::make_unique<TutorialStepData>();
    s->stepId = id;
    s->isAutoProceed = !manual;
    return s;
  };
  auto checkpoint = [](const char* id, std::vector<std::vector<std::unique_ptr<TutorialStepData>>> lists) {
    auto c = std::make_unique<TutorialCheckpointData>();
    c->checkpointId = id;
    for (auto& list : lists) {
      TutorialCheckpointData::TutorialStepDataList l;
      for (auto& s : list) l.steps.push_back(std::move(s));
      c->stepDataList.push_back(std::move(l));
    }
    return c;
  };
  auto tutorial = [&container](const char* id, std::vector<std::unique_ptr<TutorialCheckpointData>> checkpoints) {
    auto t = std::make_unique<TutorialData>();
    t->tutorialId = id;
    for (auto& c : checkpoints) t->checkpoints.push_back(std::move(c));
    container.DataList().push_back(std::move(t));
  };
  auto one = [](std::unique_ptr<TutorialStepData> s) {
    std::vector<std::unique_ptr<TutorialStepData>> list;
    list.push_back(std::move(s));
    return list;
  };
  {
    std::vector<std::unique_ptr<TutorialCheckpointData>> cps;
    std::vector<std::vector<std::unique_ptr<TutorialStepData>>> lists;
    lists.push_back(one(step("1.0", true)));
    cps.push_back(checkpoint("1", std::move(lists)));
    tutorial(kNewUserOpening, std::move(cps));
  }
  {
    std::vector<std::unique_ptr<TutorialCheckpointData>> cps;
    std::vector<std::vector<std::unique_ptr<TutorialStepData>>> first;
    first.push_back(one(step("1.0", true)));
    cps.push_back(checkpoint("1", std::move(first)));
    std::vector<std::vector<std::unique_ptr<TutorialStepData>>> second;
    for (const char* id : {"1.1", "1.2", "1.3", "1.4", "1.5"}) second.push_back(one(step(id, true)));
    second.emplace_back();  // the schemes without an explanation
    cps.push_back(checkpoint("2", std::move(second)));
    tutorial(kControllerSelection, std::move(cps));
  }
  {
    std::vector<std::unique_ptr<TutorialCheckpointData>> cps;
    std::vector<std::vector<std::unique_ptr<TutorialStepData>>> lists;
    auto list = one(step("1.0", false));
    list.push_back(step("2.0", true));
    lists.push_back(std::move(list));
    cps.push_back(checkpoint("1", std::move(lists)));
    tutorial(kOvertakeExplanation, std::move(cps));
  }
}

class GameTutorialStepsTest : public engine::testing::WorldFixture {
 protected:
  GameTutorialStepsTest()
      : record(foundation::localdata::Storage::GetData<TutorialLocalData>()),
        control(foundation::localdata::Storage::GetData<core::records::VehicleControlData>()) {
    record.SetDefaultData(record);
    AddGameTutorials(container);
    RegisterGameTutorialSteps(registry);
  }
  ~GameTutorialStepsTest() override {
    engine::Time::SetTimeScale(1);
    t::g_service.reset();
    t::g_race.reset();
    t::g_levelScreen.reset();
  }

  // The service, the race and the level screen in a scope, and every step's popup attached.
  void Start(bool withRace = true) {
    t::g_service = std::make_shared<tutorial::runtime::TutorialService>(&container, record);
    t::g_race = withRace ? std::make_shared<t::FakeRace>() : nullptr;
    t::g_levelScreen = std::make_shared<t::FakeLevelScreen>(withRace ? t::g_race : std::make_shared<t::FakeRace>());
    t::StepsTestScope::CreateScope();
    for (const char* id : {kWelcomePopupStep, kSelectPopupStep, kAutoGasArrowStep, kAutoGasArrow2Step,
                           kAutoGasArrow3Step, kAutoGasSwerveStep, kManualArrowStep, kInfoPopUpStep})
      popups[id] = engine::GameObject::Create(id)->AddComponent<FakePopup>();
    AttachStepLogics(registry, *t::g_service, References());
  }
  std::map<std::string, std::shared_ptr<TutorialObjectRefs>> References() {
    std::map<std::string, std::shared_ptr<TutorialObjectRefs>> refs;
    auto add = [&](const char* id, auto holder, auto field) {
      (*holder).*field = popups[id];
      refs[id] = holder;
    };
    add(kWelcomePopupStep, std::make_shared<WelcomePopupReferences>(), &WelcomePopupReferences::welcomePopUp);
    add(kSelectPopupStep, std::make_shared<SelectPopupReferences>(), &SelectPopupReferences::controllerSelectPopup);
    add(kAutoGasArrowStep, std::make_shared<AutoGasArrowReferences>(),
        &AutoGasArrowReferences::autoGasArrowExplanationPopup);
    add(kAutoGasArrow2Step, std::make_shared<AutoGasArrow2References>(),
        &AutoGasArrow2References::autoGasArrow2ExplanationPopup);
    add(kAutoGasArrow3Step, std::make_shared<AutoGasArrow3References>(),
        &AutoGasArrow3References::autoGasArrow3ExplanationPopup);
    add(kAutoGasSwerveStep, std::make_shared<AutoGasSwerveReferences>(),
        &AutoGasSwerveReferences::autoGasSwerveExplanationPopup);
    add(kManualArrowStep, std::make_shared<ManualArrowReferences>(),
        &ManualArrowReferences::manualArrowExplanationPopup);
    add(kInfoPopUpStep, std::make_shared<InfoPopUpReferences>(), &InfoPopUpReferences::overtakeExplanationPopup);
    return refs;
  }
  // Plays the tutorial to its end, pressing each popup as it comes up; the ids of the popups
  // pressed, in order. False when the run does not end in time.
  bool PlayThrough(const std::string& id, std::vector<std::string>& pressed, int maxFrames = 2000) {
    auto run = t::g_service->StartTutorialAsync(id);
    const bool ended = FramesUntil(
        [&] {
          for (auto& [stepId, popup] : popups)
            if (popup && popup->shown && popup->clicked.Count() > 0) {
              pressed.push_back(stepId);
              popup->Press();
            }
          return run.IsCompleted();
        },
        maxFrames);
    if (ended) run.Result();
    return ended;
  }
  FakePopup* Popup(const char* id) { return popups[id]; }

  TutorialContainer container;
  TutorialLocalData& record;
  core::records::VehicleControlData& control;
  TutorialStepRegistry registry;
  std::map<std::string, FakePopup*> popups;
};

TEST_F(GameTutorialStepsTest, EachGameStepHasItsLogicType) {
  const std::vector<std::pair<const char*, const char*>> expected = {
      {kWelcomePopupStep, "Tutorial.NewUserOpening.WelcomePopup"},
      {kSelectPopupStep, "Tutorial.ControllerSelection.SelectPopup"},
      {kAutoGasArrowStep, "Tutorial.ControllerSelection.AutoGasArrow"},
      {kAutoGasArrow2Step, "Tutorial.ControllerSelection.AutoGasArrow2"},
      {kAutoGasArrow3Step, "Tutorial.ControllerSelection.AutoGasArrow3"},
      {kAutoGasSwerveStep, "Tutorial.ControllerSelection.AutoGasSwerve"},
      {kManualArrowStep, "Tutorial.ControllerSelection.ManualArrow"},
      {kInfoPopUpStep, "Tutorial.OvertakeExplanation.InfoPopUp"}};
  ASSERT_EQ(registry.All().size(), expected.size());
  for (const auto& [id, type] : expected) {
    const StepLogicRegistration* r = registry.Find(id);
    ASSERT_NE(r, nullptr) << id;
    EXPECT_EQ(r->logicType, type);
  }
  Start();
  for (const auto& [id, type] : expected) {
    const auto* r = registry.Find(id);
    TutorialStepData* step = t::g_service->GetStepData(r->tutorialId, id);
    ASSERT_NE(step, nullptr) << id;
    EXPECT_NE(step->StepLogic, nullptr) << id;
  }
  // An id nobody registered is said, and nothing is attached for it.
  std::map<std::string, std::shared_ptr<TutorialObjectRefs>> unknown{{"Nope.1.1", nullptr}};
  EXPECT_EQ(AttachStepLogics(registry, *t::g_service, unknown), 0);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "no step logic is registered for step Nope.1.1"));
}

// A new player taps through the three tutorials: what each shows, when the race is frozen, what
// is saved.
TEST_F(GameTutorialStepsTest, ANewPlayerTapsThroughTheStartTutorials) {
  Start();
  auto welcome = t::g_service->StartTutorialAsync(kNewUserOpening);
  Seconds(1.4);
  EXPECT_EQ(Popup(kWelcomePopupStep)->shows, 0);  // 1.5 s after the race starts
  Seconds(0.2);
  ASSERT_TRUE(Popup(kWelcomePopupStep)->shown);
  EXPECT_TRUE(t::g_race->paused);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  Frames(30);  // frozen, and waiting
  EXPECT_FALSE(welcome.IsCompleted());
  Popup(kWelcomePopupStep)->Press();
  ASSERT_TRUE(FramesUntil([&] { return welcome.IsCompleted(); }, 10));
  welcome.Result();
  EXPECT_FALSE(Popup(kWelcomePopupStep)->shown);
  EXPECT_TRUE(t::g_race->paused);  // the next tutorial takes it from there
  EXPECT_TRUE(record.AreAllCompleted({kNewUserOpening}));

  // The controller choice: the manual arrows, explained by their own popup.
  Popup(kSelectPopupStep)->option = 0;
  std::vector<std::string> pressed;
  ASSERT_TRUE(PlayThrough(kControllerSelection, pressed));
  EXPECT_EQ(pressed, (std::vector<std::string>{kSelectPopupStep, kManualArrowStep}));
  EXPECT_EQ(control.currentController, ControllerType::ManualArrows);
  EXPECT_EQ(record.GetSaveData(kControllerSelection)->checkpointSelectedConditionIndex,
            tutorial::data::kManualArrowCondition);
  EXPECT_FALSE(t::g_race->paused);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  // The level screen's delay went to 0 while the race was still paused, before it went on.
  EXPECT_EQ(t::g_levelScreen->delay, 0.0f);
  EXPECT_TRUE(t::g_levelScreen->setWhilePaused);

  // The overtake explanation (its traffic step has no detector here, and is passed over).
  t::g_levelScreen->delay = 1.75f;
  pressed.clear();
  ASSERT_TRUE(PlayThrough(kOvertakeExplanation, pressed));
  EXPECT_EQ(pressed, std::vector<std::string>{kInfoPopUpStep});
  EXPECT_EQ(t::g_race->pauses, 2);
  EXPECT_FALSE(t::g_race->paused);
  EXPECT_EQ(t::g_levelScreen->delay, 1.75f);  // the overtake explanation leaves it
  EXPECT_TRUE(record.AreAllCompleted({kNewUserOpening, kControllerSelection, kOvertakeExplanation}));
}

// Every scheme the saved controls can hold reaches a valid condition list, and the run never
// leaves the race frozen in its tutorial pause (the manual arrows used to map to no list).
TEST_F(GameTutorialStepsTest, EveryControllerReachesAnExplanationOrLetsTheRaceGo) {
  const std::vector<std::pair<ControllerType, const char*>> table = {
      {ControllerType::ManualArrows, kManualArrowStep},
      {ControllerType::AutoGasArrows, kAutoGasArrowStep},
      {ControllerType::AutoGasArrows2, kAutoGasArrow2Step},
      {ControllerType::AutoGasArrows3, kAutoGasArrow3Step},
      {ControllerType::AutoGasSwerve, kAutoGasSwerveStep},
      {ControllerType::AutoGasGyro2, nullptr},
      {ControllerType::ManualGyro2, nullptr},
      {ControllerType::SliderArrows, nullptr},
      {ControllerType::SliderGyro, nullptr},
      {ControllerType::ManualSwerve, nullptr}};
  for (const auto& [controller, explanation] : table) {
    SCOPED_TRACE(vehicle::inputtypes::ToString(controller));
    record.SetDefaultData(record);
    control.currentController = controller;
    Start();
    // No controller-select popup in this scene: the saved scheme stands.
    t::g_service->GetStepData(kControllerSelection, kSelectPopupStep)->StepLogic.reset();
    auto select =
        ControllerSelection::SelectPopup::Create(t::g_service->GetStepData(kControllerSelection, kSelectPopupStep));
    t::g_service->GetStepData(kControllerSelection, kSelectPopupStep)->SetStepLogic(select);
    auto pause = t::g_race->EnterTutorialPauseAsync();  // as the welcome leaves it
    std::vector<std::string> pressed;
    ASSERT_TRUE(PlayThrough(kControllerSelection, pressed));
    EXPECT_EQ(pressed, explanation ? std::vector<std::string>{explanation} : std::vector<std::string>{});
    EXPECT_EQ(control.currentController, controller);
    EXPECT_FALSE(t::g_race->paused);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    for (auto& [id, popup] : popups) engine::Object::DestroyImmediate(popup->GetGameObject());
    popups.clear();
  }
}

TEST_F(GameTutorialStepsTest, PressingTwiceCompletesOnceAndAGonePopupEndsTheWaitCancelled) {
  Start();
  auto run = t::g_service->StartTutorialAsync(kOvertakeExplanation);
  ASSERT_TRUE(FramesUntil([&] { return Popup(kInfoPopUpStep)->shown; }, 30));
  Popup(kInfoPopUpStep)->Press();
  Popup(kInfoPopUpStep)->Press();
  ASSERT_TRUE(FramesUntil([&] { return run.IsCompleted(); }, 10));
  run.Result();
  EXPECT_EQ(log.CountContaining("Step manually completed: OvertakeExplanation.1.2.0"), 1);

  // The welcome's popup goes with its scene while the step waits on it: the run ends
  // cancelled rather than wait on a button that is gone, and the tutorial is not saved.
  auto welcome = t::g_service->StartTutorialAsync(kNewUserOpening);
  ASSERT_TRUE(FramesUntil([&] { return Popup(kWelcomePopupStep)->shown; }, 200));
  engine::Object::DestroyImmediate(Popup(kWelcomePopupStep)->GetGameObject());
  popups.erase(kWelcomePopupStep);
  ASSERT_TRUE(FramesUntil([&] { return welcome.IsCompleted(); }, 10));
  EXPECT_TRUE(welcome.IsCanceled());
  EXPECT_FALSE(record.AreAllCompleted({kNewUserOpening}));
}

// Without a race in the scopes the steps say so and still show, wait and complete.
TEST_F(GameTutorialStepsTest, WithoutARaceTheStepsGoOn) {
  Start(/*withRace=*/false);
  std::vector<std::string> pressed;
  ASSERT_TRUE(PlayThrough(kNewUserOpening, pressed));
  EXPECT_EQ(pressed, std::vector<std::string>{kWelcomePopupStep});
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "[TutorialStep] no race to pause for the tutorial"));
  EXPECT_TRUE(record.AreAllCompleted({kNewUserOpening}));
}

// The class's instance is the newest live logic: cleared when disposed or gone. A logic of a
// tutorial saved as completed is disposed as it is made and takes no references.
TEST_F(GameTutorialStepsTest, TheInstanceIsClearedAndACompletedTutorialsLogicIsDisposed) {
  Start();
  TutorialStepData* step = t::g_service->GetStepData(kOvertakeExplanation, kInfoPopUpStep);
  auto first = OvertakeExplanation::InfoPopUp::Create(step);
  EXPECT_EQ(OvertakeExplanation::InfoPopUp::Instance(), first);
  auto second = OvertakeExplanation::InfoPopUp::Create(step);
  EXPECT_EQ(OvertakeExplanation::InfoPopUp::Instance(), second);
  second->Dispose();
  EXPECT_EQ(OvertakeExplanation::InfoPopUp::Instance(), nullptr);
  auto third = OvertakeExplanation::InfoPopUp::Create(step);
  third.reset();
  EXPECT_EQ(OvertakeExplanation::InfoPopUp::Instance(), nullptr);

  record.MarkCompleted(kOvertakeExplanation);
  auto late = OvertakeExplanation::InfoPopUp::Create(step);
  EXPECT_TRUE(late->IsDisposed());
  auto refs = std::make_shared<InfoPopUpReferences>();
  refs->overtakeExplanationPopup = Popup(kInfoPopUpStep);
  late->SetReferences(refs);
  EXPECT_EQ(late->Popup(), nullptr);
  EXPECT_TRUE(late->Cancellation().IsCancellationRequested());
}

}  // namespace
