// The driver's sensor on a straight three-lane road with boxes for traffic and the player.
#include <gtest/gtest.h>

#include <climits>

#include "traffic/ai/tests/ai_test_support.h"

using namespace ai_test;
using traffic::ai::LaneClearArgs;
using traffic::ai::VehicleSensor;

class VehicleSensorTest : public AIScene {
 protected:
  VehicleSensor& S() { return *fsm->Sensor(); }
  // A point on lane k, m metres ahead of the car's nose.
  Vector3 Ahead(int k, float m) const { return Vector3(k * LaneWidth, 0, m); }
};

TEST_F(VehicleSensorTest, UninitialisedChecksWarnAndFallBack) {
  VehicleSensor sensor;
  EXPECT_TRUE(sensor.CheckForward().isClear);  // the driver carries on
  const auto lane = sensor.CheckLane(LaneClearArgs(0));
  EXPECT_FALSE(lane.isClear);
  EXPECT_FALSE(lane.occupiedByPlayer);
  EXPECT_EQ(lane.hit.collider, nullptr);
  EXPECT_FALSE(sensor.IsLaneChangePathClear(1));
  EXPECT_EQ(log.CountContaining("VehicleSensor is not initialized."), 3);
  EXPECT_EQ(log.Count(LogType::Error), 0);  // a clear answer is no error
}

TEST_F(VehicleSensorTest, MasksFollowEnabledAndDetectPlayer) {
  Build(3, 1);
  EXPECT_EQ(S().CurrentMask(), S().TrafficMask());
  S().SetDetectPlayer(true);  // disabled: no mask changes
  EXPECT_EQ(S().CurrentMask(), S().TrafficMask());
  S().SetEnabled(true);
  EXPECT_EQ(S().CurrentMask(), S().TrafficAndPlayerMask());
  S().SetDetectPlayer(false);
  EXPECT_EQ(S().CurrentMask(), S().TrafficMask());
  S().SetEnabled(false);
  EXPECT_EQ(S().CurrentMask().value, 0u);
}

TEST_F(VehicleSensorTest, WaypointCountsRoundUpAndAnInfiniteDistanceGivesTheSmallestInt) {
  Build(3, 1);
  EXPECT_EQ(S().WaypointCountForDistance(75), 38);
  EXPECT_EQ(S().WaypointCountForDistance(4), 2);
  EXPECT_EQ(S().WaypointCountForDistance(0), 0);
  EXPECT_EQ(S().WaypointCountForDistance(INFINITY), INT_MIN);
  EXPECT_EQ(S().WaypointCountForDistance(NAN), INT_MIN);
  // A check of an infinite stretch cannot be made in steps: clear.
  EXPECT_TRUE(S().CheckLane(LaneClearArgs(0, -INFINITY)).isClear);
}

TEST_F(VehicleSensorTest, TrafficInALaneBlocksItAndThePlayerOnlyOccupiesIt) {
  Build(3, 1);
  Block(Ahead(0, 30));
  Block(Ahead(2, 30), "PlayerVehicle");
  Frames(1);
  const auto traffic = S().CheckLane(LaneClearArgs(0));
  EXPECT_FALSE(traffic.isClear);
  EXPECT_NEAR(traffic.hit.distance, 28.0f, 3.0f);  // along the lane from the first point
  ASSERT_NE(traffic.hit.collider, nullptr);
  const auto player = S().CheckLane(LaneClearArgs(2));
  EXPECT_TRUE(player.isClear);
  EXPECT_TRUE(player.occupiedByPlayer);
  const auto own = S().CheckLane(LaneClearArgs(1));
  EXPECT_TRUE(own.isClear);  // the own body never blocks
  EXPECT_FALSE(own.occupiedByPlayer);
}

TEST_F(VehicleSensorTest, ThePlayerInTheFirstSphereBlocksOnlyWhileDetected) {
  Build(3, 1);
  Block(Ahead(2, 0), "PlayerVehicle");
  Frames(1);
  EXPECT_TRUE(S().CheckLane(LaneClearArgs(2)).isClear);
  S().SetEnabled(true);
  S().SetDetectPlayer(true);
  const auto r = S().CheckLane(LaneClearArgs(2));
  EXPECT_FALSE(r.isClear);
  EXPECT_EQ(r.hit.distance, 0.0f);
  EXPECT_EQ(r.hit.collider, nullptr);
}

TEST_F(VehicleSensorTest, ForwardRaysSeeWhatIsAheadOnlyWhileEnabled) {
  Build(3, 1);
  Block(Ahead(1, 20));
  Frames(1);
  S().SetEnabled(true);
  auto r = S().CheckForward();
  EXPECT_FALSE(r.isClear);
  ASSERT_NE(r.hit.collider, nullptr);
  EXPECT_NEAR(r.hit.distance, 16.0f, 2.5f);
  // Off: the forward rays and the first sphere are blind, the lane rays still see it (with
  // no object reported).
  S().SetEnabled(false);
  r = S().CheckForward();
  EXPECT_FALSE(r.isClear);
  EXPECT_EQ(r.hit.collider, nullptr);
}

TEST_F(VehicleSensorTest, OnlyWhatTouchesTheFirstSphereBlocksNotWhatLiesInItsCorners) {
  Build(3, 1);
  const Vector3 centre =
      path->mainPath->GetWaypointPosition(0, path->mainPath->GetWaypointIndex(0)) + Vector3(0, 0.5f, 0);
  GameObject* go = GameObject::Create("Debris");
  go->SetLayer(Layers::NameToLayer("TrafficVehicle"));
  go->AddComponent<physics::BoxCollider>()->SetSize(Vector3(0.16f));
  // Beside the lane's rays (0.5 m either side), inside the 1 m sphere or only in the cube around it.
  const struct {
    Vector3 offset;
    bool blocks;
  } cases[] = {{{0.6f, 0, 0}, true}, {{0.9f, 0, 0.9f}, false}, {{-0.9f, 0.9f, -0.9f}, false}};
  for (const auto& c : cases) {
    go->GetTransform()->SetPosition(centre + c.offset);
    Frames(1);
    const auto r = S().CheckLane(LaneClearArgs(0));
    EXPECT_EQ(r.isClear, !c.blocks) << c.offset.x << " " << c.offset.z;
    EXPECT_EQ(r.hit.collider, nullptr);
  }
}

TEST_F(VehicleSensorTest, ACarJustBehindBlocksUnlessTheOwnCarOutrunsIt) {
  Build(3, 1);
  SetSpeed(72);  // 20 m/s
  const int s = path->mainPath->GetWaypointIndex(0);
  const Vector3 behind = road->lanes[0].laneWaypoints[s - 2];
  auto* slow = Block(behind, "TrafficVehicle", Vector3(0, 0, 10));  // outrun twice over
  EXPECT_TRUE(S().CheckLane(LaneClearArgs(0)).isClear);
  slow->SetVelocity(Vector3(0, 0, 18));  // about as fast: it blocks
  EXPECT_FALSE(S().CheckLane(LaneClearArgs(0)).isClear);
}

TEST_F(VehicleSensorTest, LaneChangeCorridorEndsAndSeesSlowerCarsAhead) {
  Build(3, 1);
  EXPECT_TRUE(S().IsLaneChangePathClear(1));  // the own lane, no cast
  EXPECT_TRUE(S().IsLaneChangePathClear(2));  // open: the last point is checked once, then done
  EXPECT_TRUE(S().IsLaneChangePathClear(0));
  SetSpeed(72);
  // A faster car 8 points ahead on lane 2 does not block; 4 points ahead it does.
  auto* other = Block(Ahead(2, 8 * Spacing), "TrafficVehicle", Vector3(0, 0, 30));
  Frames(1);
  other->GetTransform()->SetPosition(Ahead(2, 8 * Spacing) + Vector3(0, 0.8f, 0));
  other->SetVelocity(Vector3(0, 0, 30));
  SetSpeed(72);
  Settle(1);
  EXPECT_TRUE(S().IsLaneChangePathClear(2));
  other->GetTransform()->SetPosition(Ahead(2, 4 * Spacing) + Vector3(0, 0.8f, 0));
  EXPECT_FALSE(S().IsLaneChangePathClear(2));
}

TEST_F(VehicleSensorTest, AnyClearLane) {
  Build(2, 0);
  EXPECT_TRUE(S().HasAnyClearLane());
  Block(Ahead(0, 30));
  Block(Ahead(1, 30));
  Frames(1);
  Settle(0);
  EXPECT_FALSE(S().HasAnyClearLane());
}
