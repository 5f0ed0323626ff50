#include <gtest/gtest.h>

#include <filesystem>
#include <map>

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
  ContentLevelsTest() {
    core::level::RegisterLevelTypes();
    traffic::roads::RegisterRoadsTypes();
  }
};

// Every committed level can be raced: it has a mode, and its course has a length along its main road.
TEST_F(ContentLevelsTest, EveryCommittedLevelHasAModeAndATrackableCourse) {
  const fs::path content = fs::path(engine::testing::SourceDir()) / "content";
  std::map<std::string, fs::path> files;
  const Json catalog = ReadJson(content / "catalog.json");
  for (const Json& entry : catalog["entries"])
    files[entry["guid"].get<std::string>()] = content / entry["file"].get<std::string>();
  modes::RaceModeFactory factory;
  int levels = 0;
  for (const auto& file : fs::directory_iterator(content / "levels")) {
    if (file.path().extension() != ".json") continue;
    SCOPED_TRACE(file.path().filename().string());
    core::level::LevelData level;
    engine::serialization::Populate(ReadJson(file.path()), level);
    const contracts::RaceLevelData race = ToRaceLevelData(level);
    ASSERT_NE(factory.Create(race.raceData.raceType), nullptr);

    const std::string roadGuid = level.roadDataField.roadData.RuntimeKey();
    ASSERT_TRUE(files.count(roadGuid)) << roadGuid;
    traffic::roads::RoadData road;
    engine::serialization::Populate(ReadJson(files[roadGuid]), road);
    contracts::RaceLevelContext context;
    context.levelData = race;
    context.mainRoadData = &road;
    StillCar car;
    tracking::RaceVehicleTracker tracker(car);
    tracker.Initialize(context);
    contracts::RaceResultData result;
    tracker.WriteResult(result);
    EXPECT_GT(result.CourseLength, 100.0f);
    ++levels;
  }
  EXPECT_GE(levels, 9);
}

}  // namespace
}  // namespace race::wiring
