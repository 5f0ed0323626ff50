/*
 * Checks the lane queries and the loading of roads against a small hand-made lane whose 10 m
 * segments let expected distances be read off the waypoint numbers. The fixture registers the
 * types and holds a lane of its own, and GoogleTest builds a new fixture for each test, so a test
 * may change its lane freely. Where a query reports through an index argument, the tests first
 * give it a value that differs from the expected one, to show that the call really wrote it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/data_asset.h"
#include "engine/testing/world_fixture.h"
#include "traffic/roads/road_data.h"
#include "foundation/scriptable/types.h"
#include "traffic/roads/types.h"

using namespace engine;
using namespace traffic::roads;

namespace {

// A curved, climbing lane of five 10 m segments: waypoint k lies 10·k metres along the path.
//   P0 (0,0,0) → P1 (0,0,10) → P2 (6,0,18) → P3 (14,0,24) → P4 (24,0,24) → P5 (30,8,24)
std::unique_ptr<LaneData> CurvedLane() {
  auto lane = std::make_unique<LaneData>();
  lane->SetName("CurvedLane");
  // The slanted steps are 6-8-10 triangles, such as (6,0,8) from P1 to P2 and (6,8,0) from P4 to
  // P5, so lengths come out as whole numbers. Moving a point breaks the distances expected below.
  lane->laneWaypoints = {{0, 0, 0}, {0, 0, 10}, {6, 0, 18}, {14, 0, 24}, {24, 0, 24}, {30, 8, 24}};
  lane->splineIndexes = {{0, 3}, {4, 6}};  // waypoint 3 lies in the gap
  return lane;
}

class LaneDataTest : public engine::testing::WorldFixture {
 protected:
  // Runs again for each test, so both registrations have to bear repetition in one process. The
  // lane member is built before this body runs.
  LaneDataTest() {
    foundation::scriptable::RegisterScriptableTypes();
    traffic::roads::RegisterRoadsTypes();
  }
  std::unique_ptr<LaneData> lane = CurvedLane();
};

}  // namespace

TEST_F(LaneDataTest, DistanceToWaypointIsThePathLengthAndLogsOutsideTheLane) {
  EXPECT_FLOAT_EQ(lane->GetDistanceToWaypoint(0), 0.0f);
  EXPECT_FLOAT_EQ(lane->GetDistanceToWaypoint(3), 30.0f);
  EXPECT_FLOAT_EQ(lane->GetDistanceToWaypoint(5), 50.0f);
  // The nearest invalid indexes on either side of 0 to 5.
  for (int bad : {-1, 6}) {
    // Cleared on each pass so that a message from the previous index cannot satisfy the check.
    log.Clear();
    EXPECT_FLOAT_EQ(lane->GetDistanceToWaypoint(bad), 0.0f);
    EXPECT_TRUE(log.Contains(LogType::Error, "Waypoint list does not have index: " + std::to_string(bad)));
  }
}

TEST_F(LaneDataTest, ClosestWaypointPrefersTheLaterIndexOnTies) {
  int index = -7;
  // The point is about 1.4 m from P2 and 9.9 m from P3.
  EXPECT_EQ(lane->GetClosestWaypoint({7, 0, 17}, index), Vector3(6, 0, 18));
  EXPECT_EQ(index, 2);
  // (0,0,5) is 5 m from both P0 and P1.
  EXPECT_EQ(lane->GetClosestWaypoint({0, 0, 5}, index), Vector3(0, 0, 10));
  EXPECT_EQ(index, 1);
  // Height counts: above P4 but nearer P5 in 3D.
  lane->GetClosestWaypoint({27, 9, 24}, index);
  // P4 is √90, about 9.5 m away, and P5 is √10, about 3.2 m.
  EXPECT_EQ(index, 5);

  LaneData empty;
  try {
    empty.GetClosestWaypoint({0, 0, 0}, index);
    // Reached only if the call returns; the catch below then checks the exact text, which callers
    // may see in logs.
    FAIL() << "expected a throw";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "LaneWaypoints list is null or empty");
  }
}

TEST_F(LaneDataTest, SplineIndexExcludesTheEndOfEachRange) {
  // Pairs of waypoint and expected piece. Waypoint 3 is the excluded end of the first range, and 6
  // is both the excluded end of the second and outside the lane.
  const std::pair<int, int> cases[] = {{-1, -1}, {0, 0}, {2, 0}, {3, -1}, {4, 1}, {5, 1}, {6, -1}};
  for (auto [waypoint, spline] : cases) EXPECT_EQ(lane->GetSplineIndexOfWaypoint(waypoint), spline) << waypoint;
}

TEST_F(LaneDataTest, MoveAlongLaneSnapsToSegmentEndsWithinTolerance) {
  constexpr float inf = LaneData::UnlimitedTolerance;
  struct Case {
    int start;
    float distance;
    float tolerance;
    int expected;
  } cases[] = {
      {0, 0.0f, inf, 0},                         // distance 0 returns the start
      {2, 0.0f, inf, 2},    {0, 15.0f, inf, 2},  // exactly half-way goes to the far end
      {0, 13.0f, 2.0f, -1},                      // 3 m past a waypoint on a 10 m segment, tolerance 2
      {0, 12.0f, 2.5f, 1},                       // 2 m past waypoint 1
      {0, 18.0f, 2.5f, 2},                       // 2 m before waypoint 2
      {1, 25.0f, inf, 4},                        // counted from waypoint 1: half-way along segment 3
      {0, 50.0f, 0.0f, 5},                       // exactly the last waypoint
  };
  // Traced for 13 m with tolerance 2: segment 0 ends at 10, short of 13, so segment 1 is tested;
  // its ends are 3 m and 7 m away, both over 2, and the index becomes -1.
  for (const auto& c : cases) {
    int index = -7;
    Vector3 p = lane->MoveAlongLane(c.start, index, c.distance, c.tolerance);
    EXPECT_EQ(index, c.expected) << c.start << " + " << c.distance;
    EXPECT_EQ(p, c.expected >= 0 ? lane->laneWaypoints[c.expected] : Vector3(0)) << c.start << " + " << c.distance;
  }
  // Finding no waypoint within tolerance is a normal answer and stays silent; only running out of
  // lane logs an error.
  EXPECT_EQ(log.Count(LogType::Error), 0);

  // The short forms: from waypoint 0, and with unlimited tolerance.
  int index = -7;
  lane->MoveAlongLane(index, 15.0f);
  EXPECT_EQ(index, 2);
  // The index still holds 2 here, but it is output only: this form starts from waypoint 0, so 13 m
  // falls between P1 and P2.
  lane->MoveAlongLane(index, 13.0f, 2.0f);
  EXPECT_EQ(index, -1);
  int start = 1;
  // Passing an int variable second selects the form with a start index. From waypoint 1, 13 m ends
  // 3 m past P2, which is nearer than P3.
  lane->MoveAlongLane(start, index, 13.0f);
  EXPECT_EQ(index, 2);
}

TEST_F(LaneDataTest, MoveAlongLanePastTheEndLogsTheWalkedLength) {
  // Starts as a valid waypoint, so reading -1 afterwards proves the failure overwrote it.
  int index = 3;
  // All five segments are walked, 50 m in total, and the logged figure is that length, not the
  // 50.5 m asked for.
  EXPECT_EQ(lane->MoveAlongLane(0, index, 50.5f), Vector3(0));
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(log.Contains(LogType::Error, "CurvedLane => Distance is too long! TraveledDistance: 50"));
  ASSERT_FALSE(log.Entries().empty());
  // The entry carries the lane itself as context, which ties the message to its object.
  EXPECT_EQ(log.Entries().back().context, lane.get());

  log.Clear();
  lane->MoveAlongLane(5, index, 1.0f);  // the last waypoint has no segment ahead
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(log.Contains(LogType::Error, "CurvedLane => Distance is too long! TraveledDistance: 0"));

  log.Clear();
  index = 3;
  // The loop condition fails at once for a negative start, so the logged length is 0, as for a
  // start at the last waypoint.
  EXPECT_EQ(lane->MoveAlongLane(-2, index, 5.0f), Vector3(0));  // no segment starts before the lane
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(log.Contains(LogType::Error, "CurvedLane => Distance is too long! TraveledDistance: 0"));

  LaneData single;
  // One waypoint makes no segment, so the call throws before walking instead of logging.
  single.laneWaypoints = {{1, 2, 3}};
  EXPECT_THROW(single.MoveAlongLane(index, 1.0f), InvalidOperationError);
}

TEST_F(LaneDataTest, WaypointsInDistanceRangeListOverlappingSegmentsOrNone) {
  // Segment 0 ends at 10, before 12; segments 1 and 2 cover 10 to 30 and overlap; the scan stops
  // there because 30 is past 25.
  EXPECT_EQ(lane->GetWaypointsInDistanceRange(12, 25), (std::vector<int>{1, 2}));
  EXPECT_EQ(lane->GetWaypointsInDistanceRange(10, 10), (std::vector<int>{0, 1}));  // closed overlap
  EXPECT_EQ(lane->GetWaypointsInDistanceRange(0, 100), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(lane->GetWaypointsInDistanceRange(60, 70).has_value());  // from beyond the lane
  // The first segment starts at 0, beyond -1. No overlap gives an empty optional, not an empty
  // list.
  EXPECT_FALSE(lane->GetWaypointsInDistanceRange(-5, -1).has_value());
}

TEST_F(LaneDataTest, DistanceBetweenWaypointsIsSymmetric) {
  EXPECT_FLOAT_EQ(lane->GetDistanceBetweenWaypoints(2, 2), 0.0f);
  EXPECT_FLOAT_EQ(lane->GetDistanceBetweenWaypoints(3, 4), 10.0f);
  // The indexes are put in order first, so 4 to 1 adds segments 1, 2 and 3 just as 1 to 4 does.
  EXPECT_FLOAT_EQ(lane->GetDistanceBetweenWaypoints(4, 1), 30.0f);
  EXPECT_FLOAT_EQ(lane->GetDistanceBetweenWaypoints(1, 4), 30.0f);
  EXPECT_FLOAT_EQ(lane->GetDistanceBetweenWaypoints(0, 5),
                  lane->GetDistanceToWaypoint(5) - lane->GetDistanceToWaypoint(0));
  // One bad index in each argument position, the first below the range and the second above it.
  for (auto [a, b] : {std::pair{-1, 2}, std::pair{2, 6}}) {
    try {
      (void)lane->GetDistanceBetweenWaypoints(a, b);
      FAIL() << a << "," << b;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), "index out of range!");
    }
  }
}

TEST_F(LaneDataTest, RoadsLoadFromContentAndRefuseALaneWithoutWaypoints) {
  // The first lane has no name, so it must take one from the road; the second has its own name and
  // leaves out splineIndexes.
  const char* good = R"({"$type":"Traffic.Roads.RoadData","name":"TestRoad","lanes":[
      {"direction":0,"laneWaypoints":[{"x":0,"y":0,"z":0},{"x":0,"y":0,"z":2}],"splineIndexes":[{"x":0,"y":2}]},
      {"name":"Back","direction":1,"laneWaypoints":[{"x":3,"y":0,"z":2},{"x":3,"y":0,"z":0}]}]})";
  std::string error;
  auto asset = assets::CreateDataAssetFromJson(serialization::Json::parse(good), &error);
  auto* road = dynamic_cast<RoadData*>(asset.get());
  ASSERT_NE(road, nullptr) << error;
  ASSERT_EQ(road->lanes.size(), 2);
  EXPECT_EQ(road->lanes[0].Name(), "TestRoad_Lane0");
  EXPECT_EQ(road->lanes[1].Name(), "Back");
  EXPECT_EQ(road->lanes[1].direction, LaneDirection::Backward);
  EXPECT_EQ(road->lanes[0].mainRoadData, road);
  EXPECT_EQ(road->lanes[0].splineIndexes, (std::vector<Vector2Int>{{0, 2}}));
  EXPECT_THROW((void)road->lanes[2], ArgumentError);

  // Written back, it reads the same.
  auto again = assets::CreateDataAssetFromJson(assets::DataAssetToJson(*road), &error);
  auto* copy = dynamic_cast<RoadData*>(again.get());
  ASSERT_NE(copy, nullptr) << error;
  EXPECT_EQ(copy->lanes[1].laneWaypoints, road->lanes[1].laneWaypoints);
  // The name survives only because the lane list writes it beside the lane's fields.
  EXPECT_EQ(copy->lanes[1].Name(), "Back");

  // An empty list, an absent list and a single waypoint all leave fewer than two waypoints, so the
  // three fail alike.
  for (const char* bad : {R"({"$type":"Traffic.Roads.RoadData","lanes":[{"laneWaypoints":[]}]})",
                          R"({"$type":"Traffic.Roads.RoadData","lanes":[{"direction":0}]})",
                          R"({"$type":"Traffic.Roads.RoadData","lanes":[{"laneWaypoints":[{"x":1}]}]})"}) {
    error.clear();
    EXPECT_EQ(assets::CreateDataAssetFromJson(serialization::Json::parse(bad), &error), nullptr) << bad;
    // Searches for part of the text because the lane's name is appended to the message.
    EXPECT_NE(error.find("LaneWaypoints list is null or empty"), std::string::npos) << error;
  }

  RoadData built;
  // Code-built lanes go through the same validation, so an empty one is refused with the error
  // type used for loading.
  EXPECT_THROW(built.AddLane(std::make_unique<LaneData>()), serialization::SerializationError);
}
