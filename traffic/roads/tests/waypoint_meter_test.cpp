/*
 * Tests lengths that are held as whole numbers of waypoints and converted to metres through the
 * spacing in WaypointConfig. Cases that need their own spacing write a config into the fixture's
 * data directory and point the resource root there before using a meter. The spacing may come from
 * a variable, from a constant or, with a logged error, from the default.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/resources.h"
#include "engine/serialization/json.h"
#include "engine/testing/world_fixture.h"
#include "traffic/roads/waypoint_config.h"
#include "traffic/roads/waypoint_meter.h"
#include "foundation/scriptable/types.h"
#include "traffic/roads/types.h"

using namespace engine;
using namespace traffic::roads;

namespace {

class WaypointMeterTest : public engine::testing::WorldFixture {
 protected:
  // The written files name their classes by "$type", so the types are registered before anything
  // is loaded.
  WaypointMeterTest() {
    foundation::scriptable::RegisterScriptableTypes();
    traffic::roads::RegisterRoadsTypes();
  }
  // The config names a dynamic float variable holding the step.
  void WriteConfig(float step) {
    assets::Resources::SetRoot(dataDir.Str());
    // An ofstream does not create directories, so this must come first. Each temporary stream
    // below closes at the end of its statement, which leaves the files complete before a test
    // reads them.
    std::filesystem::create_directories(dataDir.Path() / "Variables");
    std::ofstream(dataDir.Str() + "/WaypointConfig.json")
        << R"({"$type":"Traffic.Roads.WaypointConfig","calculationStepSize":{"variable":"Variables/Step"}})";
    std::ofstream(dataDir.Str() + "/Variables/Step.json")
        << R"({"$type":"Foundation.Scriptable.FloatVariable","isDynamicVariable":true,"defaultValue":)" << step << "}";
  }
};

}  // namespace

TEST_F(WaypointMeterTest, MetresRoundUpToWholeWaypoints) {
  WriteConfig(2.0f);
  EXPECT_EQ(WaypointMeter().WaypointCount(), 1);
  EXPECT_FLOAT_EQ(WaypointMeter().Meters(), 2.0f);
  // 25 / 2 = 12.5 rounds up to 13 waypoints, which is 26 m; setting 26 m again therefore changes
  // nothing.
  WaypointMeter m = WaypointMeter::FromMeters(25.0f);
  EXPECT_EQ(m.WaypointCount(), 13);
  EXPECT_FLOAT_EQ(m.Meters(), 26.0f);
  m.SetMeters(26.0f);
  EXPECT_EQ(m.WaypointCount(), 13);
  EXPECT_EQ(WaypointMeter::FromMeters(0.5f).WaypointCount(), 1);
  // Rounding goes toward positive infinity, so -1.5 becomes -1, not -2.
  EXPECT_EQ(WaypointMeter::FromMeters(-3.0f).WaypointCount(), -1);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(WaypointMeterTest, CachedMetresFollowANewSpacingOnlyAfterTheNextSet) {
  WriteConfig(2.0f);
  WaypointMeter m(30);
  EXPECT_FLOAT_EQ(m.Meters(), 60.0f);
  WaypointConfig::Instance()->calculationStepSize.variable->SetCurrentValue(4.0f);
  EXPECT_FLOAT_EQ(m.Meters(), 60.0f);
  // Setting a length uses the new step: 26 / 4 = 6.5 rounds up to 7 waypoints, or 28 m.
  m.SetMeters(26.0f);
  EXPECT_EQ(m.WaypointCount(), 7);
  EXPECT_FLOAT_EQ(m.Meters(), 28.0f);
}

TEST_F(WaypointMeterTest, ReadsItsCountFromContent) {
  WriteConfig(2.0f);
  WaypointMeter m(5);
  // This read fills the cached metres, so the 140 below shows that loading a count discards them.
  EXPECT_FLOAT_EQ(m.Meters(), 10.0f);
  serialization::Populate(serialization::Json::parse(R"({"_waypointCount":70})"), m);
  EXPECT_EQ(m.WaypointCount(), 70);
  EXPECT_FLOAT_EQ(m.Meters(), 140.0f);
  EXPECT_EQ(serialization::Serialize(m), R"({"_waypointCount":70})");
}

TEST_F(WaypointMeterTest, MissingOrUnusableSpacingFallsBackToTheDefaultWithAnError) {
  assets::Resources::SetRoot(dataDir.Str());
  EXPECT_FLOAT_EQ(WaypointMeter(3).Meters(), 3 * WaypointConfig::DefaultStepSize);
  EXPECT_TRUE(log.Contains(LogType::Error, "[WaypointConfig]"));
  log.Clear();
  WriteConfig(0.0f);
  assets::Resources::UnloadAll();
  WaypointMeter m = WaypointMeter::FromMeters(10.0f);
  EXPECT_EQ(m.WaypointCount(), 5);
  EXPECT_TRUE(log.Contains(LogType::Error, "calculationStepSize"));
}

TEST_F(WaypointMeterTest, AConstantInPlaceServesAsTheSpacing) {
  assets::Resources::SetRoot(dataDir.Str());
  std::ofstream(dataDir.Str() + "/WaypointConfig.json")
      << R"({"$type":"Traffic.Roads.WaypointConfig","calculationStepSize":{"useConstant":true,"constantValue":5}})";
  EXPECT_FLOAT_EQ(WaypointMeter(3).Meters(), 15.0f);
  std::ofstream(dataDir.Str() + "/WaypointConfig.json") << R"({"$type":"Traffic.Roads.WaypointConfig"})";
  // The config with the constant is already loaded; without this call the rewritten file would not
  // be seen.
  assets::Resources::UnloadAll();
  EXPECT_FLOAT_EQ(WaypointMeter(3).Meters(), 3 * WaypointConfig::DefaultStepSize);
  EXPECT_TRUE(log.Contains(LogType::Error, "calculationStepSize has no variable"));
}

// Writes no config of its own, so a change to the shipped step fails here.
TEST_F(WaypointMeterTest, TheShippedConfigSpacesWaypointsTwoMetresApart) {
  EXPECT_NE(WaypointConfig::Instance(), nullptr);
  EXPECT_FLOAT_EQ(WaypointConfig::StepSize(), 2.0f);
}
