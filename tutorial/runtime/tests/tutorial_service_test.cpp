#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/world_fixture.h"
#include "foundation/localdata/storage.h"
#include "tutorial/data/tutorial_data.h"
#include "tutorial/data/tutorial_local_data.h"
#include "tutorial/listeners/tutorial_listeners.h"
#include "tutorial/runtime/tutorial_service.h"

namespace {

using tutorial::data::TutorialCheckpointData;
using tutorial::data::TutorialContainer;
using tutorial::data::TutorialData;
using tutorial::data::TutorialLocalData;
using tutorial::data::TutorialStepData;
using tutorial::runtime::TutorialService;

class TutorialServiceTest : public engine::testing::WorldFixture {
 protected:
  TutorialServiceTest() : record(foundation::localdata::Storage::GetData<TutorialLocalData>()) {
    record.TutorialSaveDataModel.clear();
  }

  // A tutorial of `checkpoints` checkpoints; each has `lists` condition lists of one auto step.
  TutorialData& Add(const std::string& id, int checkpoints, int lists = 1) {
    auto t = std::make_unique<TutorialData>();
    t->tutorialId = id;
    for (int c = 0; c < checkpoints; ++c) {
      auto cp = std::make_unique<TutorialCheckpointData>();
      cp->checkpointId = std::to_string(c + 1);
      for (int l = 0; l < lists; ++l) {
        TutorialCheckpointData::TutorialStepDataList list;
        auto step = std::make_unique<TutorialStepData>();
        step->stepId = std::to_string(l + 1);
        list.steps.push_back(std::move(step));
        cp->stepDataList.push_back(std::move(list));
      }
      t->checkpoints.push_back(std::move(cp));
    }
    container.DataList().push_back(std::move(t));
    return *container.DataList().back();
  }
  void Run(TutorialService& service, const std::string& id) {
    auto run = service.StartTutorialAsync(id);
    ASSERT_TRUE(FramesUntil([&run] { return run.IsCompleted(); }, 100));
    run.Result();
  }

  TutorialContainer container;
  TutorialLocalData& record;
};

TEST_F(TutorialServiceTest, ATutorialRunsEveryCheckpointAndIsSavedCompleted) {
  Add("Opening", 2);
  TutorialService service(&container, record);
  EXPECT_FALSE(service.IsCompleted("Opening"));
  Run(service, "Opening");
  EXPECT_TRUE(service.IsCompleted("Opening"));
  EXPECT_TRUE(record.AreAllCompleted({"Opening"}));
  EXPECT_TRUE(log.Contains("Tutorial Opening Completed!"));
  // None of its steps has a logic yet: the steps are passed over with a warning, not an error.
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Step logic is null for step: Opening.1.1"));
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
  EXPECT_EQ(record.GetSaveData("Opening")->lastPlayedCheckpoint, 1);
}

class CountingLogic final : public tutorial::runtime::ITutorialStepLogicRun {
 public:
  engine::Task<> ExecuteAsync() override {
    ++runs;
    co_return;
  }
  engine::Task<> ExecuteStepAsync() override { co_return; }
  void Dispose() override {}
  int runs = 0;
};

// A tutorial that has logics but lacks one for a step is a content fault.
TEST_F(TutorialServiceTest, AStepWithoutItsLogicInATutorialThatHasLogicsIsAnError) {
  TutorialData& half = Add("Half", 2);
  auto logic = std::make_shared<CountingLogic>();
  half.checkpoints[0]->stepDataList[0].steps[0]->SetStepLogic(logic);
  TutorialService service(&container, record);
  Run(service, "Half");
  EXPECT_EQ(logic->runs, 1);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Step logic is null for step: Half.2.1"));
  EXPECT_FALSE(log.Contains("Step logic is null for step: Half.1.1"));
}

TEST_F(TutorialServiceTest, ASavedCompletedFlagCountsAsCompleted) {
  Add("Opening", 3);
  record.MarkCompleted("Opening");  // flag set, no checkpoint saved
  TutorialService service(&container, record);
  EXPECT_TRUE(service.IsCompleted("Opening"));
  Run(service, "Opening");
  EXPECT_TRUE(log.Contains("Tutorial Opening already completed"));
  EXPECT_FALSE(log.Contains("Tutorial Opening Started!"));
}

TEST_F(TutorialServiceTest, AResumedTutorialRestoresItsConditionAndEachTutorialSavesItsOwn) {
  Add("Controls", 3, 3);
  Add("Overtake", 2, 1);
  record.SaveCheckpoint("Controls", 0, 2);
  TutorialService service(&container, record);
  auto* second = service.GetCheckpoint("Controls", "Controls.2");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->CurrentConditionIndex(), 2);
  EXPECT_EQ(service.SelectedConditionIndex(), 2);
  // Another tutorial runs first: what it saves is its own choice, not the other's index 2.
  Run(service, "Overtake");
  EXPECT_EQ(record.GetSaveData("Overtake")->checkpointSelectedConditionIndex, 0);
  Run(service, "Controls");
  EXPECT_EQ(record.GetSaveData("Controls")->checkpointSelectedConditionIndex, 2);
  EXPECT_TRUE(log.Contains("Step started: Controls.2.3"));
}

// A logic that waits until the test lets it end, and may complete its own step before it ends
// (as the popup steps do on the player's tap).
class GatedLogic final : public tutorial::runtime::ITutorialStepLogicRun {
 public:
  engine::Task<> ExecuteAsync() override {
    auto wait = gate.GetTask();
    co_await wait;
  }
  engine::Task<> ExecuteStepAsync() override { co_return; }
  void Dispose() override {}
  engine::TaskCompletionSource<void> gate;
};

TEST_F(TutorialServiceTest, AManualStepWaitsForItsCompletion) {
  auto& t = Add("Opening", 1);
  auto* step = t.checkpoints[0]->stepDataList[0].steps[0].get();
  step->isAutoProceed = false;
  auto logic = std::make_shared<CountingLogic>();
  step->SetStepLogic(logic);
  TutorialService service(&container, record);
  auto run = service.StartTutorialAsync("Opening");
  Frames(5);
  EXPECT_FALSE(run.IsCompleted());
  service.CurrentCheckpoint()->CompleteCurrentStep();
  ASSERT_TRUE(FramesUntil([&run] { return run.IsCompleted(); }, 10));
  EXPECT_TRUE(log.Contains("Step manually completed: Opening.1.1"));
}

// The player taps before the logic has ended: that completion counts, and the step does not
// wait for another one once the logic is done (it used to wait for good, frozen at time scale 0).
TEST_F(TutorialServiceTest, ACompletionAskedWhileTheLogicRunsIsKept) {
  auto& t = Add("Opening", 1);
  auto* step = t.checkpoints[0]->stepDataList[0].steps[0].get();
  step->isAutoProceed = false;
  auto logic = std::make_shared<GatedLogic>();
  step->SetStepLogic(logic);
  TutorialService service(&container, record);
  auto run = service.StartTutorialAsync("Opening");
  Frames(2);
  EXPECT_TRUE(service.CompleteStep(step));
  EXPECT_FALSE(service.CompleteStep(nullptr));  // not the running step
  logic->gate.TrySetResult();
  ASSERT_TRUE(FramesUntil([&run] { return run.IsCompleted(); }, 10));
  run.Result();
  EXPECT_FALSE(log.Contains("Waiting for manual completion of step: Opening.1.1"));
  EXPECT_EQ(log.CountContaining("Step manually completed: Opening.1.1"), 1);
  // A step that is over takes no completion.
  EXPECT_FALSE(service.CompleteStep(step));
}

// Nothing could ever complete a manual step that has no logic: it is passed over with a
// warning rather than holding the game.
TEST_F(TutorialServiceTest, AManualStepWithoutALogicIsPassedOver) {
  auto& t = Add("Opening", 1);
  t.checkpoints[0]->stepDataList[0].steps[0]->isAutoProceed = false;
  TutorialService service(&container, record);
  Run(service, "Opening");
  EXPECT_TRUE(
      log.Contains(engine::LogType::Warning, "Step Opening.1.1 waits for a manual completion but has no logic"));
  EXPECT_TRUE(record.AreAllCompleted({"Opening"}));
}

// The scope's end cancels a run still waiting on a step, and the run lets go of the service it held.
TEST_F(TutorialServiceTest, TheScopesEndCancelsARunStillWaitingAndFreesTheService) {
  auto& t = Add("Opening", 2);
  auto* step = t.checkpoints[0]->stepDataList[0].steps[0].get();
  step->isAutoProceed = false;
  step->SetStepLogic(std::make_shared<CountingLogic>());
  auto service = std::make_shared<TutorialService>(&container, record);
  std::weak_ptr<TutorialService> held = service;
  auto chain = [](std::shared_ptr<TutorialService> s) -> engine::Task<> { co_await s->StartTutorialAsync("Opening"); };
  auto run = chain(service);
  service.reset();
  Frames(5);
  ASSERT_FALSE(run.IsCompleted());
  ASSERT_FALSE(held.expired());

  held.lock()->Dispose();
  EXPECT_TRUE(run.IsCanceled());
  EXPECT_FALSE(log.Contains("Tutorial Opening Completed!"));
  EXPECT_FALSE(record.AreAllCompleted({"Opening"}));
  run = {};
  EXPECT_TRUE(held.expired());
}

TEST_F(TutorialServiceTest, AnUnknownTutorialFails) {
  TutorialService service(&container, record);
  EXPECT_EQ(service.GetTutorialData("Nope"), nullptr);
  EXPECT_EQ(service.GetStepData("Nope", "Nope.1.1"), nullptr);  // asked by scene objects: none, not a throw
  auto run = service.StartTutorialAsync("Nope");
  EXPECT_TRUE(run.IsFaulted());
}

TEST_F(TutorialServiceTest, ListenersHearTheRunWhileTheyHoldTheirRegistration) {
  Add("Opening", 1);
  TutorialService service(&container, record);
  std::vector<std::string> heard;
  using tutorial::listeners::TutorialEventRegisterType;
  auto kept = tutorial::listeners::TutorialStepEventListener::Get().Register(
      &heard,
      {{"OnStep", "Opening.1.1", TutorialEventRegisterType::Start, [&heard] { heard.push_back("step start"); }}});
  {
    // A listener that is gone before the run is not called.
    int gone = 0;
    auto dropped = tutorial::listeners::TutorialEventListener::Get().Register(
        &gone, {{"OnStart", "Opening", TutorialEventRegisterType::Start, [&heard] { heard.push_back("gone"); }}});
  }
  Run(service, "Opening");
  EXPECT_EQ(heard, std::vector<std::string>{"step start"});
}

}  // namespace
