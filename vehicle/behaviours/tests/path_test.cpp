/*
 * Runs VehiclePathBehaviour through frames of a test world and checks when it makes its main steer
 * path trackers. The first test gives it a three-lane road but holds back the spawned flag, so the
 * trackers must wait; the second covers the main menu, which builds none, and play without a road,
 * which logs a line. Both tests steer the behaviour through the services of CarFixture, so a field
 * must be set before the frames that are to see it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "traffic/roads/lane_data.h"
#include "traffic/roads/road_data.h"
#include "vehicle/behaviours/tests/car_fixture.h"
#include "vehicle/behaviours/vehicle_path_behaviour.h"

namespace vehicle::behaviours::testing {
namespace {

// Three straight forward lanes along +z, 3.5 m apart, a point every 2 m.
std::unique_ptr<traffic::roads::RoadData> StraightRoad(int count = 200) {
  auto road = std::make_unique<traffic::roads::RoadData>();
  road->SetName("Main");
  for (int k = 0; k < 3; ++k) {
    auto lane = std::make_unique<traffic::roads::LaneData>();
    lane->direction = traffic::roads::LaneDirection::Forward;
    for (int i = 0; i < count; ++i)
      lane->laneWaypoints.emplace_back(3.5f * static_cast<float>(k), 0.0f, 2.0f * static_cast<float>(i));
    // Each pair ends where the next begins, and min cuts the last at count: 200 points give {0,
    // 100} and {100, 200}, while 250 would end with {200, 250}.
    for (int first = 0; first < count; first += 100)
      lane->splineIndexes.emplace_back(first, std::min(first + 100, count));
    road->AddLane(std::move(lane));
  }
  return road;
}

class PathTest : public CarFixture {};

TEST_F(PathTest, TrackersWaitForTheSpawnedCarsAndStartOnTheSpawnLaneAndPoint) {
  auto road = StraightRoad();
  MakeScopes(contracts::GamePhase::GamePlay);
  services.level->mainRoad = road.get();
  auto* player = MakeCar("Player", {7, 0, 80});
  player->GetRigidbody()->SetIsKinematic(true);
  // As in a car template: the controller initialises the behaviour when it starts.
  auto* go = engine::GameObject::Create("VehiclePathBehaviour", player->GetTransform()->Find("Behaviours"));
  auto* path = go->AddComponent<VehiclePathBehaviour>();
  path->SetStartLaneIndex(2);
  // Point 40 lies at z = 2 * 40 = 80 and lane 2 at x = 3.5 * 2 = 7, just where the car was put.
  path->SetStartWaypointIndex(40);
  services.vehicles->active = player;
  Frames(3);
  EXPECT_EQ(nullptr, path->MainSteerPathData());  // the cars are not all spawned yet
  services.level->spawned = true;
  Frames(2);
  ASSERT_NE(nullptr, path->MainSteerPathData());
  EXPECT_EQ(2, path->MainSteerPathData()->CurrentLane());
  EXPECT_EQ(40, path->MainSteerPathData()->GetWaypointIndex(2));
  // No traffic on this level: the player's lists stay none.
  EXPECT_FALSE(path->trafficPathsData.has_value());
  EXPECT_FALSE(path->trafficSegmentData.has_value());
}

TEST_F(PathTest, TheMainMenuBuildsNoTrackersAndAMissingRoadIsReported) {
  MakeScopes(contracts::GamePhase::MainMenu);
  services.level->spawned = true;
  auto* car = MakeCar();
  auto* path = controllerOf->AddBehaviour<VehiclePathBehaviour>();
  Frames(3);
  EXPECT_EQ(nullptr, path->MainSteerPathData());
  EXPECT_FALSE(log.Contains("Main steer path is not loaded"));

  // This test sets no main road, so with play begun and the cars spawned the road is what is
  // lacking.
  services.phase->phase = contracts::GamePhase::GamePlay;
  MakeCar("Other", {10, 0, 0});
  auto* other = controllerOf->AddBehaviour<VehiclePathBehaviour>();
  Frames(2);
  EXPECT_EQ(nullptr, other->MainSteerPathData());
  EXPECT_TRUE(log.Contains("Main steer path is not loaded"));
  (void)car;
}

}  // namespace
}  // namespace vehicle::behaviours::testing
