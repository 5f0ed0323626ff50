/*
 * Tests how the traffic segment record is set up and how it follows the car, using a fake path
 * behaviour and a straight road. The fixture links a level with one road of two segments, a
 * behaviour and a main path. The tests then place the path at a chosen lane and waypoint directly,
 * call Refresh and compare the result, so no simulation step is needed. Further cases break the
 * preconditions of Initialize and leave a lane undescribed.
 */
#include <gtest/gtest.h>

#include "core/vehicles/runtime_traffic_segment_data.h"
#include "core/vehicles/tests/path_tracker_fixture.h"

using namespace engine;
using namespace core::vehicles;
using namespace core::vehicles::testing;
using namespace traffic::roads;

namespace {

// Builds a segment from one start and end pair per lane; the position in the list is the lane,
// which is also how Refresh picks the entry.
TrafficSegmentData Segment(std::vector<std::pair<int, int>> rangesByLane) {
  TrafficSegmentData s;
  for (std::size_t k = 0; k < rangesByLane.size(); ++k) {
    LaneSpecificSegmentProperties p;
    p.laneIndex = static_cast<int>(k);
    p.startWaypointIndex = rangesByLane[k].first;
    p.endWaypointIndex = rangesByLane[k].second;
    s.laneProperties.push_back(p);
  }
  return s;
}

class RuntimeTrafficSegmentDataTest : public PathTrackerFixture {
 protected:
  RuntimeTrafficSegmentDataTest() {
    TrafficRoadLevelData traffic;
    // Initialize refuses a road whose reference has no valid key, so the road needs an id here
    // although no asset is loaded through it by the record.
    traffic.trafficRoadDataField.roadData.SetAssetGUID("0123456789abcdef0123456789abcdef");
    // On lane 0 the segments split at 100 and end at 250; on lane 1 they split at 50.
    traffic.segments = {Segment({{0, 100}, {0, 50}}), Segment({{100, 250}, {50, 250}})};
    levelData.trafficRoads.push_back(traffic);
    car = Car({1.75f, 0.5f, 0.0f});
    behaviour = std::make_unique<FakePathBehaviour>(car);
    path = std::make_unique<VehiclePathRuntimeData>(behaviour.get(), road.get());
    // The path takes the behaviour in its constructor and the behaviour hands out the path, so
    // this link can only be set once both exist.
    behaviour->main = path.get();
  }

  // Declared before the path, which receives a plain pointer to it: the road is built first and
  // destroyed after the path.
  std::unique_ptr<RoadData> road = StraightRoad();
  TrafficSystemLevelData levelData;
  vehiclekit::VehicleController* car = nullptr;
  std::unique_ptr<FakePathBehaviour> behaviour;
  std::unique_ptr<VehiclePathRuntimeData> path;
};

}  // namespace

TEST_F(RuntimeTrafficSegmentDataTest, InitializeNeedsARoadWithAnAddressSegmentsAndTheMainPath) {
  // The level data holds its roads by value, so clearing the copy's segments leaves the fixture's
  // data intact for the other cases.
  TrafficSystemLevelData noSegments = levelData;
  noSegments.trafficRoads[0]->segments.clear();
  TrafficSystemLevelData noAddress = levelData;
  noAddress.trafficRoads[0]->trafficRoadDataField.roadData.SetAssetGUID("");
  TrafficSystemLevelData missingEntry;
  missingEntry.trafficRoads.push_back(std::nullopt);
  // Its main path stays null, which is the one thing wrong in the "no main path" case.
  FakePathBehaviour noMainPath(car);

  struct Case {
    const char* name;
    int index;
    const TrafficSystemLevelData* data;
    IVehiclePathBehaviour* behaviour;
  } cases[] = {
      {"no level data", 0, nullptr, behaviour.get()},      {"index past the roads", 1, &levelData, behaviour.get()},
      {"negative index", -1, &levelData, behaviour.get()}, {"missing entry", 0, &missingEntry, behaviour.get()},
      {"no address", 0, &noAddress, behaviour.get()},      {"no segments", 0, &noSegments, behaviour.get()},
      {"no main path", 0, &levelData, &noMainPath},        {"no behaviour", 0, &levelData, nullptr},
  };
  for (const auto& c : cases) {
    log.Clear();
    RuntimeTrafficSegmentData record;
    EXPECT_FALSE(record.Initialize(c.index, c.data, c.behaviour)) << c.name;
    EXPECT_TRUE(log.Contains(LogType::Log, "RuntimeTrafficSegmentData not initiliazed")) << c.name;
    // A refused call must not store part of its input, so the index keeps its default.
    EXPECT_EQ(record.trafficRoadLevelDataIndex, -1) << c.name;
  }

  RuntimeTrafficSegmentData record;
  log.Clear();
  ASSERT_TRUE(record.Initialize(0, &levelData, behaviour.get()));
  EXPECT_EQ(record.trafficRoadLevelDataIndex, 0);
  // The record points at the road inside levelData rather than at a copy.
  EXPECT_EQ(record.trafficRoadLevelData, &*levelData.trafficRoads[0]);
  EXPECT_EQ(record.pathBehaviour, behaviour.get());
  EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(RuntimeTrafficSegmentDataTest, RefreshFindsTheSegmentOfTheCurrentLaneAndPoint) {
  RuntimeTrafficSegmentData record;
  ASSERT_TRUE(record.Initialize(0, &levelData, behaviour.get()));
  // Initialize alone finds no segment; that takes a Refresh.
  EXPECT_EQ(record.GetSegment(), nullptr);
  const auto& segments = levelData.trafficRoads[0]->segments;

  struct Case {
    int lane, waypoint, segment;
  } cases[] = {{0, 0, 0}, {0, 99, 0}, {0, 100, 1}, {1, 60, 1}, {1, 49, 0}, {0, 249, 1}};
  for (const auto& c : cases) {
    path->SetLaneWaypointIndex(c.lane, c.waypoint);
    record.Refresh();
    EXPECT_EQ(record.currentSegmentIndex, c.segment) << c.lane << "/" << c.waypoint;
    EXPECT_EQ(record.currentSegment, &segments[c.segment]);
    EXPECT_EQ(record.GetSegment(), &segments[c.segment]);
  }
  // Past the last segment: none now, the last one found is kept.
  path->SetLaneWaypointIndex(0, 300);
  // The road has 400 waypoints per lane, so 300 is a real point, but the ranges of lane 0 end at
  // 250.
  record.Refresh();
  EXPECT_EQ(record.currentSegment, nullptr);
  EXPECT_EQ(record.currentSegmentIndex, -1);
  EXPECT_EQ(record.lastFoundedSegmentIndex, 1);
  EXPECT_EQ(record.GetSegment(), &segments[1]);
}

TEST_F(RuntimeTrafficSegmentDataTest, ASegmentWithoutTheLanesEntryIsSkippedAndReportedOnce) {
  RuntimeTrafficSegmentData record;
  ASSERT_TRUE(record.Initialize(0, &levelData, behaviour.get()));
  path->SetLaneWaypointIndex(3, 10);  // the segments only describe lanes 0 and 1
  record.Refresh();
  record.Refresh();
  EXPECT_EQ(record.GetSegment(), nullptr);
  // Two refreshes over two segments skip four times, yet the flag set at the first skip allows a
  // single message.
  EXPECT_EQ(log.CountContaining("has no entry for lane 3"), 1);
}
