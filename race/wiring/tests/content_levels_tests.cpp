/*
 * Loads each level file directly under content/levels with its main road and checks that it can be
 * raced. LoadCommittedLevels finds the road file through the catalog's table of guids. Both tests
 * then convert the level with ToRaceLevelData and set up a RaceVehicleTracker on it with a stub
 * car, so what they check comes from the content files and not from driving.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/level/level_data.h"
#include "core/level/types.h"
#include "engine/serialization/json.h"
#include "engine/testing/world_fixture.h"
#include "race/modes/race_modes.h"
#include "race/tracking/race_vehicle_tracker.h"
#include "race/wiring/race_level_adapters.h"
#include "traffic/roads/road_data.h"
#include "traffic/roads/types.h"

namespace race::wiring {
namespace {

namespace fs = std::filesystem;
using engine::serialization::Json;

// Stands at the origin facing +Z, ignores every command and has no drivetrain, crash source,
// dynamics or path. A tracker given this car has to cope with null from those getters.
struct StillCar : contracts::IRaceVehicle {
  std::string Name() const override { return "car"; }
  engine::Vector3 Position() const override { return engine::Vector3(0); }
  engine::Vector3 Forward() const override { return {0, 0, 1}; }
  float SpeedKmh() const override { return 0; }
  float ForwardSpeed() const override { return 0; }
  bool AutoInput() const override { return false; }
  void SetAutoInput(bool) override {}
  void SetThrottle(float) override {}
  void SetBrakes(float) override {}
  void SetVerticalInput(float) override {}
  void SetRotation(const engine::Quaternion&) override {}
  engine::Quaternion Rotation() const override { return engine::Quat::Identity(); }
  void SetLinearVelocity(const engine::Vector3&) override {}
  std::optional<contracts::RaceDrivetrain> Drivetrain() const override { return std::nullopt; }
  void SetGear(int) override {}
  void SetEngineMaxPower(float) override {}
  engine::Task<> AddComputerDriverAsync(const std::string&) override { co_return; }
  bool HasStabilizer() const override { return false; }
  bool ShouldCenterLane() const override { return false; }
  void SetShouldCenterLane(bool) override {}
  bool StabilizerEnabled() const override { return false; }
  void SetStabilizerEnabled(bool) override {}
  bool HasAI() const override { return false; }
  void StartAI() override {}
  void StopAI() override {}
  void SetEngineSoundVolume(float) override {}
  contracts::IRaceCrashSource* Crash() override { return nullptr; }
  contracts::IRaceGameplayDynamics* Dynamics() override { return nullptr; }
  contracts::IRaceVehiclePath* Path() override { return nullptr; }
};

Json ReadJson(const fs::path& file) { return Json::parse(engine::testing::ReadFile(file)); }

class ContentLevelsTest : public engine::testing::WorldFixture {
 protected:
  // Registers the level and road types before any test body populates objects from JSON.
  ContentLevelsTest() {
    core::level::RegisterLevelTypes();
    traffic::roads::RegisterRoadsTypes();
  }
};

struct CommittedLevel {
  std::string file;
  core::level::LevelData level;
  traffic::roads::RoadData road;
};

// Every level under content/levels with its main road, read from the committed files.
std::vector<std::unique_ptr<CommittedLevel>> LoadCommittedLevels() {
  // Built from the source folder, so the tests don't depend on the working directory.
  const fs::path content = fs::path(engine::testing::SourceDir()) / "content";
  std::map<std::string, fs::path> files;
  const Json catalog = ReadJson(content / "catalog.json");
  // If the catalog lists a guid twice, the later entry wins.
  for (const Json& entry : catalog["entries"])
    files[entry["guid"].get<std::string>()] = content / entry["file"].get<std::string>();
  std::vector<std::unique_ptr<CommittedLevel>> levels;
  // Subfolders are not entered, and the order of files is unspecified, which is why the tests
  // trace the file name.
  for (const auto& file : fs::directory_iterator(content / "levels")) {
    if (file.path().extension() != ".json") continue;
    // Held by pointer, so growing the vector moves pointers and not the level and road data.
    auto l = std::make_unique<CommittedLevel>();
    l->file = file.path().filename().string();
    engine::serialization::Populate(ReadJson(file.path()), l->level);
    const std::string roadGuid = l->level.roadDataField.roadData.RuntimeKey();
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // The level is still added, with a default road, and the remaining files are read.
    EXPECT_TRUE(files.count(roadGuid)) << l->file << ": " << roadGuid;
    // Checked again because files[roadGuid] would insert an empty path for an unknown guid and
    // then try to read it.
    if (files.count(roadGuid)) engine::serialization::Populate(ReadJson(files[roadGuid]), l->road);
    levels.push_back(std::move(l));
  }
  return levels;
}

// Every committed level can be raced: it has a mode, and its course has a length along its main road.
TEST_F(ContentLevelsTest, EveryCommittedLevelHasAModeAndATrackableCourse) {
  modes::RaceModeFactory factory;
  int levels = 0;
  for (auto& l : LoadCommittedLevels()) {
    SCOPED_TRACE(l->file);
    const contracts::RaceLevelData race = ToRaceLevelData(l->level);
    // Ends the whole test at the first level without a mode, so later levels go unchecked in that
    // run.
    ASSERT_NE(factory.Create(race.raceData.raceType), nullptr);

    contracts::RaceLevelContext context;
    context.levelData = race;
    // The context only borrows the road, which lives until the loop over the loaded levels ends.
    context.mainRoadData = &l->road;
    StillCar car;
    tracking::RaceVehicleTracker tracker(car);
    // The car never moves, so the length read from the result below stems from this set-up alone.
    tracker.Initialize(context);
    contracts::RaceResultData result;
    tracker.WriteResult(result);
    EXPECT_GT(result.CourseLength, 100.0f);
    ++levels;
  }
  // Without this count, an empty folder would pass, since the loop would never run.
  EXPECT_GE(levels, 9);
}

// The course is measured along a main-road lane of one spline piece that runs by the start and
// the finish; a tracker starting on any level finds it without a complaint.
TEST_F(ContentLevelsTest, EveryCommittedMainRoadHasASinglePieceLaneAlongTheCourse) {
  int levels = 0;
  for (auto& l : LoadCommittedLevels()) {
    SCOPED_TRACE(l->file);
    const int index = tracking::FindSingleSegmentLane(l->road);
    // Must hold before the index is used: a negative one means that no lane was found.
    ASSERT_GE(index, 0);
    const traffic::roads::LaneData& lane = l->road.lanes[index];
    ASSERT_GT(lane.WaypointCount(), 1);
    // The first entry must span the whole lane: with 50 waypoints it has to be (0, 50).
    EXPECT_EQ(lane.splineIndexes.front(), engine::Vector2Int(0, lane.WaypointCount()));
    const contracts::RaceLevelData race = ToRaceLevelData(l->level);
    // Required by GetClosestWaypoint; its value is not checked here.
    int at = 0;
    // Within a lane width or so of the start and of the finish (the race starts on another lane).
    for (const engine::Vector3& p : {race.mainPlayerStartPosition.position, race.raceData.GetFinishPosition()})
      EXPECT_LT(glm::distance(lane.GetClosestWaypoint(p, at), p), 4.0f);

    // Drops what earlier levels and the direct lane search above may have logged, so the counts
    // below concern this tracker only.
    log.Clear();
    contracts::RaceLevelContext context;
    context.levelData = race;
    context.mainRoadData = &l->road;
    StillCar car;
    tracking::RaceVehicleTracker tracker(car);
    tracker.Initialize(context);
    EXPECT_EQ(log.CountContaining("Cant find single curve lane"), 0);
    EXPECT_EQ(log.CountContaining("No single-piece lane"), 0);
    ++levels;
  }
  EXPECT_GE(levels, 9);
}

}  // namespace
}  // namespace race::wiring
