/*
 * Runs LevelCreationService and LevelStartContext against loaded content and saved records. The
 * tests write to the records through the references Storage returns, and the service reads those
 * values back. Tasks expected to succeed go through Await, while those expected to fail are pumped
 * by frames and inspected, because taking the result of a failed task throws.
 */
#include <gtest/gtest.h>

#include "core/level/runtime/level_creation_service.h"
#include "core/level/runtime/level_start_context.h"
#include "core/level/types.h"
#include "core/records/level_local_data.h"
#include "core/records/user_data.h"
#include "core/vehicles/types.h"
#include "engine/testing/world_fixture.h"
#include "foundation/loader/types.h"
#include "foundation/localdata/storage.h"
#include "traffic/roads/types.h"

namespace {

using core::level::LevelCreationService;
using core::level::LevelStartContext;
using core::records::LevelLocalData;
using foundation::localdata::Storage;

// Series of the shipped content: 0 tutorial (1 level), 1 progression (9), 2 loop (3).
class LevelRuntime : public engine::testing::WorldFixture {
 protected:
  // Runs before each test body, so the loader, road, vehicle and level types are registered before
  // any content loads.
  LevelRuntime() {
    foundation::loader::RegisterLoaderTypes();
    traffic::roads::RegisterRoadsTypes();
    core::vehicles::RegisterVehiclesTypes();
    core::level::RegisterLevelTypes();
  }
  template <class T>
  T Await(engine::Task<T> task) {
    // A non-fatal expectation: after 600 frames without completion the test is marked failed, but
    // Result is still called.
    EXPECT_TRUE(FramesUntil([&task] { return task.IsCompleted(); }, 600));
    return task.Result();
  }
  LevelCreationService service;
};

TEST_F(LevelRuntime, FollowingLevelsStayInTheirSeriesThenLoop) {
  auto& record = Storage::GetData<LevelLocalData>();
  record.currentSeriesIndex = 1;
  // Index 3 of nine, so the following level is still in this series.
  record.currentLevelIndex = 3;
  auto level = Await(service.CreateProgressionLevel());
  EXPECT_EQ(level->seriesIndex, 1);
  EXPECT_EQ(level->levelIndex, 3);
  EXPECT_TRUE(level->IsProgressionLevel());
  ASSERT_NE(level->levelData, nullptr);
  auto next = Await(service.CreateFollowingLevel(level));
  EXPECT_EQ(next->seriesIndex, 1);
  EXPECT_EQ(next->levelIndex, 4);
  EXPECT_TRUE(next->IsProgressionLevel());

  auto last = Await(service.CreateDebugLevel(1, 8));
  // CreateDebugLevel cleared the mark. Setting it by hand makes the counter checks below cover a
  // progression context that leaves its series from index 8, the last of nine.
  last->SetIsProgressionLevel(true);
  auto loop = Await(service.CreateFollowingLevel(last));
  EXPECT_EQ(loop->seriesIndex, 2);
  EXPECT_EQ(loop->levelIndex, 0);
  EXPECT_EQ(record.levelLoopCount, 0);
  EXPECT_EQ(record.totalCompletedLevelBeforeLoop, 0);

  // Index 2 is the last of the three loop levels, so the next one wraps to index 0 of the same
  // series.
  auto endOfLoop = Await(service.CreateDebugLevel(2, 2));
  auto again = Await(service.CreateFollowingLevel(endOfLoop));
  EXPECT_EQ(again->seriesIndex, 2);
  EXPECT_EQ(again->levelIndex, 0);
  EXPECT_FALSE(again->IsProgressionLevel());
}

TEST_F(LevelRuntime, FinishingATutorialOrDebugSeriesLeavesTheLoopCountersAlone) {
  auto& record = Storage::GetData<LevelLocalData>();
  // Non-zero starting values, so a reset would show up as well as an increment.
  record.levelLoopCount = 2;
  record.totalCompletedLevelBeforeLoop = 20;
  auto tutorial = Await(service.CreateTutorialLevel(0));
  EXPECT_EQ(tutorial->seriesIndex, 0);
  EXPECT_FALSE(tutorial->IsProgressionLevel());
  // The tutorial has one level, so its next index is -1 and the loop series is chosen.
  auto next = Await(service.CreateFollowingLevel(tutorial));
  EXPECT_EQ(next->seriesIndex, 2);
  EXPECT_EQ(record.levelLoopCount, 2);
  EXPECT_EQ(record.totalCompletedLevelBeforeLoop, 20);
}

TEST_F(LevelRuntime, ASavedCarTheCatalogueNoLongerHasFallsBackToTheFirstCar) {
  // The test relies on "Hatchback" being the first car in the catalogue.
  Storage::GetData<core::records::UserData>().lastSelectedVehicleId = "RetiredCar";
  auto level = Await(service.CreateTutorialLevel(0));
  EXPECT_EQ(level->ownedVehicleData.vehicleId, "Hatchback");
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "saved car 'RetiredCar' is not in the catalogue"));
}

TEST_F(LevelRuntime, APositionOutsideTheListsFails) {
  // Series 7 lies past the three in the list, so this fails before any load.
  auto bad = service.CreateDebugLevel(7, 0);
  Frames(5);
  EXPECT_TRUE(bad.IsFaulted());
  // The series position is valid here, so the series must load before level 5 can be rejected; the
  // five frames have to cover that load.
  auto badLevel = service.CreateDebugLevel(0, 5);
  Frames(5);
  EXPECT_TRUE(badLevel.IsFaulted());
}

TEST_F(LevelRuntime, ALevelThatDoesNotLoadFailsTheCreationInsteadOfGivingAnEmptyContext) {
  auto first = Await(service.CreateDebugLevel(1, 0));
  ASSERT_NE(first->raceSeriesData, nullptr);
  // The series gains a level whose file is not there.
  auto& levels = first->raceSeriesData->levels;
  // Edits the loaded series object itself; the creations below must see the same object for the
  // added level to be in range.
  levels.emplace_back();
  levels.back().SetAssetGUID("0123456789abcdef0123456789abcdef");
  const int missing = static_cast<int>(levels.size()) - 1;
  auto made = service.CreateDebugLevel(1, missing);
  // Waits without Await, so that the exception can be caught and its message checked below.
  ASSERT_TRUE(FramesUntil([&made] { return made.IsCompleted(); }, 600));
  ASSERT_TRUE(made.IsFaulted());
  try {
    (void)made.Result();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("level " + std::to_string(missing) + " of race series 1 did not load"),
              std::string::npos)
        << e.what();
  }
  // The level before it leads there: the following level fails the same way.
  auto before = Await(service.CreateDebugLevel(1, missing - 1));
  // The level at missing - 1 was the last one. With the added entry its next index is valid, so
  // the service tries that level instead of going to the loop.
  auto following = service.CreateFollowingLevel(before);
  ASSERT_TRUE(FramesUntil([&following] { return following.IsCompleted(); }, 600));
  EXPECT_TRUE(following.IsFaulted());
  // Takes the added level out again, so the shared series is not left with it.
  levels.pop_back();
}

TEST_F(LevelRuntime, DisplayedLevelNumberCountsLevelsBeforeTheLoop) {
  Storage::GetData<LevelLocalData>().totalCompletedLevelBeforeLoop = 62;
  // A bare context is enough: the number comes from the saved record and the index alone, here 62
  // + 4 + 1 = 67.
  LevelStartContext context;
  context.levelIndex = 4;
  EXPECT_EQ(context.GetDisplayedLevelNumber(), 67);
}

TEST_F(LevelRuntime, TrafficRoadsKeepTheirPlacesWhenOneFailsAndReleaseForgetsThem) {
  auto level = Await(service.CreateDebugLevel(1, 0));
  ASSERT_NE(level->levelData, nullptr);
  auto& roads = level->levelData->trafficSystemLevelData.trafficRoads;
  // One road has to fail and a later one has to load, to show that the second keeps position 1.
  ASSERT_GE(roads.size(), 2u);
  // The first traffic road points at nothing that exists.
  ASSERT_TRUE(roads[0]);
  roads[0]->trafficRoadDataField.roadData.SetAssetGUID("0123456789abcdef0123456789abcdef");
  Await(level->LoadRoadDataAsync());
  EXPECT_TRUE(level->mainRoadData.IsSuccess());
  ASSERT_TRUE(level->trafficRoadData);
  ASSERT_EQ(level->trafficRoadData->size(), roads.size());
  EXPECT_FALSE((*level->trafficRoadData)[0].IsSuccess());
  EXPECT_TRUE((*level->trafficRoadData)[1].IsSuccess());
  level->ReleaseAssets();
  EXPECT_FALSE(level->mainRoadData.IsSuccess());
  EXPECT_EQ(level->mainRoadData.Result(), nullptr);
  // The whole optional is cleared, not just the vector, and the next load creates a new one.
  EXPECT_FALSE(level->trafficRoadData);
  // A restart loads the same context again: one entry per road, none left from before.
  Await(level->LoadRoadDataAsync());
  ASSERT_TRUE(level->trafficRoadData);
  // If the released entries had stayed, two roads would be listed as four after the second load.
  EXPECT_EQ(level->trafficRoadData->size(), roads.size());
  level->ReleaseAssets();
}

}  // namespace
