/*
 * Checks the traffic records of a level from their in-code defaults to JSON content and back.
 * Fields absent from the content keep those defaults, so the first test also fixes what sparse
 * content means. A null road is read as an empty slot rather than dropped, which keeps the indexes
 * of later roads.
 */
#include <gtest/gtest.h>

#include "engine/serialization/json.h"
#include "engine/testing/world_fixture.h"
#include "traffic/roads/traffic_level_data.h"

using namespace engine;
using namespace traffic::roads;
using serialization::Json;

TEST(TrafficLevelData, NewRecordsHoldTheirDefaults) {
  TrafficLaneLevelData lane;
  EXPECT_EQ(lane.laneSpeed, 60);
  ASSERT_EQ(lane.permittedTrafficVehicleTypes.size(), 1u);
  EXPECT_EQ(lane.permittedTrafficVehicleTypes[0].vehicleType.Id(), -27415);
  EXPECT_FLOAT_EQ(lane.permittedTrafficVehicleTypes[0].Percentage(), 100.0f);
  EXPECT_TRUE(lane.IsVehicleTypePermitted(TrafficVehicleType(-27415)));
  EXPECT_FALSE(lane.IsVehicleTypePermitted(TrafficVehicleType(3)));

  LaneSpecificSegmentProperties props;
  EXPECT_EQ(props.trafficDensity, 5);
  EXPECT_EQ(props.spawnDistanceMin.WaypointCount(), 8);
  EXPECT_EQ(props.spawnDistanceMax.WaypointCount(), 10);
  EXPECT_FLOAT_EQ(TrafficSegmentData().segmentLength, 10.0f);
  EXPECT_FLOAT_EQ(TrafficRoadLevelData().GetTotalSegmentLength(), 0.0f);
  EXPECT_TRUE(TrafficSystemLevelData().trafficRoads.empty());
}

TEST(TrafficLevelData, ReadsRoadsWithMissingEntriesFromContent) {
  // The first segment omits spawnDistanceMax and the second gives only a length, so both lean on
  // defaults.
  const char* text = R"({"trafficRoads":[
      {"trafficRoadDataField":{"roadData":"0123456789abcdef0123456789abcdef"},
       "lanes":[{"laneIndex":0,"laneSpeed":80,"permittedTrafficVehicleTypes":[{"vehicleType":{"_id":2},"chanceOfSpawning":30}]}],
       "segments":[{"segmentLength":400,"laneProperties":[{"laneIndex":0,"startWaypointIndex":0,"endWaypointIndex":200,
                                                            "trafficDensity":7,"spawnDistanceMin":{"_waypointCount":12}}]},
                   {"segmentLength":250.5}]},
      null]})";
  TrafficSystemLevelData data;
  std::string error;
  ASSERT_TRUE(serialization::TryDeserialize(text, data, &error)) << error;
  ASSERT_EQ(data.trafficRoads.size(), 2u);
  // Stops the test here if the road is missing, before the dereference below.
  ASSERT_TRUE(data.trafficRoads[0].has_value());
  EXPECT_FALSE(data.trafficRoads[1].has_value());
  const TrafficRoadLevelData& road = *data.trafficRoads[0];
  EXPECT_TRUE(road.trafficRoadDataField.roadData.RuntimeKeyIsValid());
  EXPECT_EQ(road.lanes[0].laneSpeed, 80);
  EXPECT_TRUE(road.lanes[0].IsVehicleTypePermitted(TrafficVehicleType(2)));
  // The list read from content replaces the default one instead of adding to it, so the default
  // type is gone.
  EXPECT_FALSE(road.lanes[0].IsVehicleTypePermitted(TrafficVehicleType(-27415)));
  // 400 + 250.5, summed over both segments.
  EXPECT_FLOAT_EQ(road.GetTotalSegmentLength(), 650.5f);
  const auto& props = road.segments[0].laneProperties[0];
  EXPECT_EQ(props.endWaypointIndex, 200);
  EXPECT_EQ(props.trafficDensity, 7);
  EXPECT_EQ(props.spawnDistanceMin.WaypointCount(), 12);
  EXPECT_EQ(props.spawnDistanceMax.WaypointCount(), 10);

  TrafficSystemLevelData again;
  // The records define no equality operator, so the round trip is judged by comparing serialized
  // text.
  ASSERT_TRUE(serialization::TryDeserialize(serialization::Serialize(data), again, &error)) << error;
  EXPECT_EQ(serialization::Serialize(again), serialization::Serialize(data));
}
