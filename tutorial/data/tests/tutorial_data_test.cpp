/*
 * Checks the saved tutorial progress, the ids and flags linked into a tutorial's checkpoints and
 * steps, and the mapping from controller type to condition index. The fixture registers the
 * tutorial types and resets the storage around each test, so progress written by one test does not
 * reach the next. The progress test runs as one sequence, in which later expectations build on the
 * entries saved earlier.
 */
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "engine/testing/world_fixture.h"
#include "foundation/localdata/storage.h"
#include "tutorial/data/tutorial_data.h"
#include "tutorial/data/tutorial_local_data.h"
#include "tutorial/data/types.h"

using namespace tutorial::data;
using foundation::localdata::Storage;
using vehicle::inputtypes::ControllerType;

namespace {
class TutorialDataTest : public engine::testing::WorldFixture {
 protected:
  TutorialDataTest() {
    RegisterTutorialDataTypes();
    Storage::Reset();
  }
  ~TutorialDataTest() override { Storage::Reset(); }
};
}  // namespace

TEST_F(TutorialDataTest, FirstStartHoldsTheThreeStartTutorialsNotDone) {
  TutorialLocalData& data = Storage::GetData<TutorialLocalData>();
  // An assertion rather than an expectation, because the indexing below would run past the end of
  // a shorter list.
  ASSERT_EQ(data.TutorialSaveDataModel.size(), 3u);
  EXPECT_EQ(data.TutorialSaveDataModel[0].tutorialId, "NewUserOpening");
  EXPECT_EQ(data.TutorialSaveDataModel[1].tutorialId, "ControllerSelection");
  EXPECT_EQ(data.TutorialSaveDataModel[2].tutorialId, "OvertakeExplanation");
  EXPECT_FALSE(data.AreAllCompleted({"ControllerSelection", "NewUserOpening", "OvertakeExplanation"}));
  // No ids means nothing is left to complete, so the answer is true.
  EXPECT_TRUE(data.AreAllCompleted({}));
  // The plain store holds it.
  EXPECT_NE(engine::prefs::PlayerPrefs::Shared().GetString("TutorialLocalData", "").find("NewUserOpening"),
            std::string::npos);

  // "Extra" has no entry yet, so one is appended as the fourth, behind the three defaults.
  data.SaveCheckpoint("Extra", 0, 2);
  EXPECT_EQ(data.TutorialSaveDataModel.back().tutorialId, "Extra");
  // The second save finds that entry and overwrites it: the size stays 4 and the checkpoint moves
  // from 0 to 1.
  data.SaveCheckpoint("Extra", 1, 3);
  EXPECT_EQ(data.TutorialSaveDataModel.size(), 4u);
  EXPECT_EQ(data.GetSaveData("Extra")->lastPlayedCheckpoint, 1);
  EXPECT_FALSE(data.GetSaveData("Extra")->isCompleted);
  for (const char* id : {"NewUserOpening", "ControllerSelection", "OvertakeExplanation"}) data.MarkCompleted(id);
  EXPECT_TRUE(data.AreAllCompleted({"ControllerSelection", "NewUserOpening", "OvertakeExplanation"}));
  // An id without an entry counts as not completed, even though both others are done.
  EXPECT_FALSE(data.AreAllCompleted({"NewUserOpening", "Missing", "ControllerSelection"}));
}

TEST_F(TutorialDataTest, UniqueIdsAndRunTimeLinks) {
  TutorialData tutorial;
  tutorial.tutorialId = "ControllerSelection";
  auto checkpoint = std::make_unique<TutorialCheckpointData>();
  checkpoint->checkpointId = "2";
  // Two step lists are enough to make the checkpoint conditional; the second stays empty.
  checkpoint->stepDataList.resize(2);
  auto step = std::make_unique<TutorialStepData>();
  step->stepId = "1.1";
  // Taken before the move below, which leaves the owning pointer null.
  TutorialStepData* stepPtr = step.get();
  checkpoint->stepDataList[0].steps.push_back(std::move(step));
  tutorial.checkpoints.push_back(std::move(checkpoint));
  tutorial.LinkRuntimeData();
  EXPECT_EQ(tutorial.checkpoints[0]->UniqueId(), "ControllerSelection.2");
  EXPECT_TRUE(tutorial.checkpoints[0]->LastCheckpoint);
  EXPECT_TRUE(tutorial.checkpoints[0]->IsConditional);
  EXPECT_EQ(stepPtr->UniqueId(), "ControllerSelection.2.1.1");
  // Changing the field alone leaves the cached id as it was; setting the tutorial again rebuilds
  // it.
  stepPtr->stepId = "9.9";
  EXPECT_EQ(stepPtr->UniqueId(), "ControllerSelection.2.1.1");
  stepPtr->SetTutorialData(&tutorial);
  EXPECT_EQ(stepPtr->UniqueId(), "ControllerSelection.2.9.9");
}

TEST_F(TutorialDataTest, EveryControllerTypeHasAConditionList) {
  // The literal numbers pin the order of the condition lists, so renumbering a constant fails
  // here.
  EXPECT_EQ(ControllerConditionIndex(ControllerType::AutoGasArrows), 0);
  EXPECT_EQ(ControllerConditionIndex(ControllerType::AutoGasArrows2), 1);
  EXPECT_EQ(ControllerConditionIndex(ControllerType::AutoGasArrows3), 2);
  EXPECT_EQ(ControllerConditionIndex(ControllerType::AutoGasSwerve), 3);
  for (ControllerType type : vehicle::inputtypes::kAllControllerTypes) EXPECT_GE(ControllerConditionIndex(type), 0);
  EXPECT_THROW(ControllerConditionIndex(static_cast<ControllerType>(4)), engine::ArgumentError);
}
