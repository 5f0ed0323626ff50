#include <gtest/gtest.h>

#include <cmath>

#include "core/vehicles/tests/path_tracker_fixture.h"

using namespace engine;
using namespace core::vehicles;
using namespace core::vehicles::testing;
using traffic::roads::RoadData;

namespace {

class VehiclePathRuntimeDataTest : public PathTrackerFixture {
 protected:
  std::unique_ptr<RoadData> road = StraightRoad();
};

}  // namespace

TEST_F(VehiclePathRuntimeDataTest, SettlesEveryLaneOnTheCarWhenBuilt) {
  auto* car = Car({2.05f, 0.5f, 200.6f});  // beside lane 0's point 100
  FakePathBehaviour behaviour(car);
  VehiclePathRuntimeData path(&behaviour, road.get());
  EXPECT_TRUE(path.IsSynced());
  EXPECT_EQ(path.GetWaypointIndex(0), 100);
  EXPECT_EQ(path.GetWaypointIndex(1), 100);
  // Backward lanes count from the far end; settling stops within 12 m of the car, and the
  // next pass takes the nearest point.
  EXPECT_NEAR(path.GetWaypointIndex(2), 299, 6);
  path.SelectNearestLane();
  path.SelectNearestLane();
  EXPECT_EQ(path.GetWaypointIndex(2), 299);
  EXPECT_EQ(path.GetWaypointIndex(3), 299);
  EXPECT_EQ(path.CurrentLane(), 0);
  EXPECT_EQ(path.currentLaneIndex, 0);
  EXPECT_EQ(path.currentWaypointIndex, 100);
  EXPECT_EQ(path.currentLaneData, &road->lanes[0]);
  EXPECT_EQ(path.currentWaypoint, Vector3(1.75f, 0, 200));
  ASSERT_EQ(path.GetLanePoints().size(), 4u);
  EXPECT_EQ(path.GetLanePoints()[3], road->lanes[3].laneWaypoints);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(VehiclePathRuntimeDataTest, LaneIsInReachWithinFiftyMetresAndFivePointsOn) {
  auto* car = Car({1.75f, 0.5f, 200.0f});
  FakePathBehaviour behaviour(car);
  VehiclePathRuntimeData path(&behaviour, road.get());
  EXPECT_TRUE(path.IsLaneWithinReach(0));
  EXPECT_TRUE(path.IsLaneWithinReach(3));
  Teleport(car, {55.0f, 0.5f, 200.0f});  // 49.75 m from lane 1, 53.25 m from lane 0
  EXPECT_FALSE(path.IsLaneWithinReach(0));
  EXPECT_TRUE(path.IsLaneWithinReach(1));

  // A lane whose points jump 100 m after point 9: near the jump the point five on is too far.
  RoadData gap;
  auto lane = std::make_unique<traffic::roads::LaneData>();
  for (int i = 0; i < 10; ++i) lane->laneWaypoints.emplace_back(0, 0, 2.0f * i);
  for (int i = 10; i < 20; ++i) lane->laneWaypoints.emplace_back(0, 0, 100.0f + 2.0f * i);
  gap.AddLane(std::move(lane));
  Teleport(car, {0, 0.5f, 6.0f});
  VehiclePathRuntimeData gapped(&behaviour, &gap);
  gapped.SetLaneWaypointIndex(0, 3);
  EXPECT_TRUE(gapped.IsLaneWithinReach(0));  // point 8 is 10 m on
  gapped.SetLaneWaypointIndex(0, 7);
  EXPECT_FALSE(gapped.IsLaneWithinReach(0));  // point 12 is 114 m on
  gapped.SetLaneWaypointIndex(0, 19);
  Teleport(car, {0, 0.5f, 138.0f});
  EXPECT_TRUE(gapped.IsLaneWithinReach(0));  // the look-ahead is held to the last point
}

TEST_F(VehiclePathRuntimeDataTest, PlayerCarTakesTheNearestLaneAComputerDriverKeepsItsOwn) {
  auto* car = Car({5.0f, 0.5f, 100.0f});
  FakePathBehaviour behaviour(car);
  VehiclePathRuntimeData path(&behaviour, road.get());
  behaviour.main = &path;
  EXPECT_EQ(path.CurrentLane(), 1);

  car->Input().SetAutoSetInput(false);  // driven by code
  path.SetCurrentLane(2);
  path.SelectNearestLane();
  EXPECT_EQ(path.CurrentLane(), 2);
  EXPECT_EQ(path.currentLaneIndex, 2);
  EXPECT_EQ(path.currentLaneData, &road->lanes[2]);

  car->Input().SetAutoSetInput(true);
  path.SelectNearestLane();
  EXPECT_EQ(path.CurrentLane(), 1);
}

TEST_F(VehiclePathRuntimeDataTest, WithNoLaneInReachAPlayerCarGoesToLaneZeroIfTheRoadHasOne) {
  auto* car = Car({5.25f, 0.5f, 100.0f});
  FakePathBehaviour behaviour(car);
  VehiclePathRuntimeData path(&behaviour, road.get());
  behaviour.main = &path;
  ASSERT_EQ(path.CurrentLane(), 1);
  Teleport(car, {90.0f, 0.5f, 100.0f});  // every lane more than 50 m away
  path.SelectNearestLane();
  EXPECT_EQ(path.CurrentLane(), 0);

  RoadData empty;
  empty.SetName("Empty");
  VehiclePathRuntimeData none(&behaviour, &empty);
  none.SetCurrentLane(3);
  none.SelectNearestLane();
  EXPECT_EQ(none.CurrentLane(), 3);
  EXPECT_TRUE(log.Contains(LogType::Error, "no lane"));
  none.UpdateWaypointIndices();  // nothing to refresh
  EXPECT_THROW((void)none.GetCurrentWaypointPosition(), ArgumentError);
}

TEST_F(VehiclePathRuntimeDataTest, ForwardPredictionLooksAheadByTheClampedDistance) {
  auto* car = Car({1.75f, 0.5f, 100.0f});
  FakePathBehaviour behaviour(car);
  VehiclePathRuntimeData path(&behaviour, road.get());
  const Vector3 at = path.GetVehiclePosition();
  EXPECT_EQ(path.GetTrackedPosition(), at);
  behaviour.useForwardPrediction = true;
  // At rest: forward × the minimum.
  EXPECT_LT(glm::distance(path.GetTrackedPosition(), at + Vector3(0, 0, 1)), 1e-4f);
  // 20 m/s straight ahead: 2 m along the car's forward plus 2 m along the velocity.
  car->GetRigidbody()->SetVelocity({0, 0, 20});
  EXPECT_LT(glm::distance(path.GetTrackedPosition(), at + Vector3(0, 0, 4)), 1e-4f);
  // 60 m/s: held at the maximum; sideways velocity adds sideways.
  car->GetRigidbody()->SetVelocity({60, 0, 0});
  EXPECT_LT(glm::distance(path.GetTrackedPosition(), at + Vector3(4, 0, 4)), 1e-4f);
  // Crossed limits: the minimum wins.
  behaviour.minPredictionDistance = 5;
  behaviour.maxPredictionDistance = 3;
  EXPECT_LT(glm::distance(path.GetTrackedPosition(), at + Vector3(5, 0, 5)), 1e-4f);
}

TEST_F(VehiclePathRuntimeDataTest, PositionsAreClampedToTheLaneAndShiftedByTheOffset) {
  auto* car = Car({1.75f, 0.5f, 100.0f});
  FakePathBehaviour behaviour(car);
  VehiclePathRuntimeData path(&behaviour, road.get());
  path.waypointOffset = 2.0f;  // the car faces +z, so its right is +x
  const auto& pts = road->lanes[0].laneWaypoints;
  EXPECT_EQ(path.GetWaypointPosition(0, -3), pts.front() + Vector3(2, 0, 0));
  EXPECT_EQ(path.GetWaypointPosition(0, static_cast<int>(pts.size()) + 7), pts.back() + Vector3(2, 0, 0));
  const int i = path.GetWaypointIndex(0);
  EXPECT_EQ(path.GetLaneWaypointPosition(0), pts[i] + Vector3(2, 0, 0));
  EXPECT_EQ(path.GetCurrentWaypointPosition(), pts[i]);  // the current point has no offset
  EXPECT_EQ(path.GetNextWaypointPosition(), pts[i + 1]);
  EXPECT_THROW((void)path.GetWaypointIndex(9), KeyNotFoundError);
  EXPECT_THROW((void)path.GetWaypointPosition(4, 0), ArgumentError);
}

TEST_F(VehiclePathRuntimeDataTest, SearchWrapsForwardFromTheLastPointButNeverBack) {
  // A closed ring of radius 50: the last point lies next to the first.
  RoadData ring;
  auto lane = std::make_unique<traffic::roads::LaneData>();
  const int n = 157;
  for (int i = 0; i < n; ++i) {
    const float a = 2.0f * Mathf::PI * static_cast<float>(i) / n;
    lane->laneWaypoints.emplace_back(50 * std::sin(a), 0, 50 * std::cos(a));
  }
  ring.AddLane(std::move(lane));
  auto* car = Car({0, 0.5f, 50});
  FakePathBehaviour behaviour(car);
  VehiclePathRuntimeData path(&behaviour, &ring);
  EXPECT_EQ(path.GetWaypointIndex(0), 0);

  const auto& pts = ring.lanes[0].laneWaypoints;
  path.SetLaneWaypointIndex(0, n - 1);
  Teleport(car, pts[0] + Vector3(0.3f, 0.5f, 0));  // just past the last point
  EXPECT_EQ(path.FindWaypointIndex(0).first, 0);
  path.SetLaneWaypointIndex(0, 0);
  Teleport(car, pts[n - 1] + Vector3(0, 0.5f, 0));  // just before the first point
  EXPECT_EQ(path.FindWaypointIndex(0).first, 0);
}

TEST_F(VehiclePathRuntimeDataTest, RefreshCatchesUpBeyondTwelveMetresOrTwentyFourOffTheMainPath) {
  Ground();
  auto* car = Car({1.75f, 0.6f, 200.0f});
  FixedSteps(60);  // settle on the suspension
  ASSERT_TRUE(car->AnyWheelGrounded());
  FakePathBehaviour behaviour(car);
  VehiclePathRuntimeData main(&behaviour, road.get());
  VehiclePathRuntimeData traffic(&behaviour, road.get());
  behaviour.main = &main;
  const int start = main.GetWaypointIndex(0);
  ASSERT_EQ(traffic.GetWaypointIndex(0), start);

  // 20 m on: past the main path's 12 m, inside the other's 24 m.
  Teleport(car, car->GetRigidbody()->Position() + Vector3(0, 0, 20));
  main.UpdateWaypointIndices();
  traffic.UpdateWaypointIndices();
  EXPECT_GE(main.GetWaypointIndex(0), start + 4);     // within 12 m again
  EXPECT_EQ(traffic.GetWaypointIndex(0), start + 1);  // one step only

  // 300 m on: both catch up in one refresh, over spline pieces.
  Teleport(car, car->GetRigidbody()->Position() + Vector3(0, 0, 300));
  main.UpdateWaypointIndices();
  traffic.UpdateWaypointIndices();
  const float z = car->GetRigidbody()->Position().z;
  EXPECT_LE(std::fabs(main.GetCurrentWaypointPosition().z - z), 12.0f);
  EXPECT_LE(std::fabs(traffic.GetCurrentWaypointPosition().z - z), 24.0f);
  EXPECT_TRUE(main.IsSynced());
}

TEST_F(VehiclePathRuntimeDataTest, RefreshWaitsForTheGroundAndForARoad) {
  auto* car = Car({1.75f, 30.0f, 100.0f});  // in the air, no ground
  FakePathBehaviour behaviour(car);
  VehiclePathRuntimeData waiting(&behaviour, nullptr);
  EXPECT_TRUE(log.Contains(LogType::Log, "Waiting for waypoint initialization..."));
  EXPECT_TRUE(waiting.GetLanePoints().empty());
  waiting.UpdateWaypointIndices();
  EXPECT_TRUE(waiting.IsSynced());

  waiting.SetRoadData(road.get());
  EXPECT_EQ(waiting.GetWaypointIndex(0), 50);
  Teleport(car, {1.75f, 30.0f, 300.0f});
  waiting.UpdateWaypointIndices();  // no wheel on the ground: nothing moves
  EXPECT_EQ(waiting.GetWaypointIndex(0), 50);

  EXPECT_THROW(VehiclePathRuntimeData(nullptr, road.get()), ArgumentError);
}

TEST_F(VehiclePathRuntimeDataTest, AStartPointBeforeTheLaneIsHeldToItAndTheRefreshGoesOn) {
  // A walk along the lane that found no point gives index -1; a start set from it must not stop
  // the tracker for good.
  Ground();
  auto* car = Car({1.75f, 0.6f, 8.0f});  // beside lane 0's point 4
  FixedSteps(60);
  ASSERT_TRUE(car->AnyWheelGrounded());
  FakePathBehaviour behaviour(car);
  VehiclePathRuntimeData path(&behaviour, road.get());
  behaviour.main = &path;
  path.SetLaneWaypointIndex(0, -1);
  EXPECT_EQ(path.GetLaneWaypointPosition(0), road->lanes[0].laneWaypoints[0]);
  for (int i = 0; i < 6; ++i) path.UpdateWaypointIndices();
  EXPECT_EQ(path.CurrentLane(), 0);
  EXPECT_EQ(path.GetWaypointIndex(0), 4);
  EXPECT_EQ(path.currentWaypointIndex, 4);
}

TEST_F(VehiclePathRuntimeDataTest, ALaneThatIsNotOnTheRoadIsReportedOnceNotEveryFrame) {
  Ground();
  auto* car = Car({1.75f, 0.6f, 8.0f});
  FixedSteps(60);
  FakePathBehaviour behaviour(car);
  VehiclePathRuntimeData path(&behaviour, road.get());
  behaviour.main = &path;
  path.SetCurrentLane(static_cast<int>(road->lanes.size()) + 3);
  log.Clear();
  for (int i = 0; i < 10; ++i) path.UpdateWaypointIndices();
  EXPECT_EQ(log.CountContaining("is not a lane of the road; the car is not tracked"), 1);
}
