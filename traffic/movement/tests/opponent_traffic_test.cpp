// A computer opponent far ahead of the player among the road's traffic.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/tests/physics_test_util.h"
#include "traffic/ai/tests/ai_test_support.h"
#include "traffic/movement/tests/traffic_test_scene.h"
#include "traffic/movement/traffic_road_movement.h"

using namespace ai_test;
using S = traffic::ai::VehicleAIState;

class OpponentAmongTraffic : public AIScene {};

// 300 m ahead of the player a car drives 20 m ahead of the opponent in its lane. Counted as a
// racer, the opponent has the car as a body for its sensor and does not keep its lane at full
// throttle into it; counted as nobody, the car has no body there and the opponent drives on.
TEST_F(OpponentAmongTraffic, AnOpponentFarAheadOfThePlayerSeesTrafficInItsLane) {
  engine::physics::testing::MakeGround(40, 1000, 10, -100)->SetLayer(Layers::NameToLayer("Road"));
  auto* player = GameObject::Create("Player");
  player->GetTransform()->SetPosition(Vector3(LaneWidth, 0.5f, 0));
  for (const bool racers : {true, false}) {
    SCOPED_TRACE(racers ? "opponents are racers" : "only the player is");
    Build(3, 1, 300);
    auto lanes = StraightRoad(3);
    auto* movement = GameObject::Create("Movement")->AddComponent<traffic::movement::TrafficRoadMovement>();
    movement->SetObserver(player->GetTransform());
    movement->observeRacers = racers;
    movement->Setup(lanes.get(), 0, 4, traffic::roads::LaneDirection::Forward);
    auto* ahead = traffic::scene::MakeCar("Ahead");
    ASSERT_TRUE(movement->AddVehicle(ahead, 1, (320 + 100) / 2, 36));
    Steps(2);
    EXPECT_EQ(ahead->vehicleRigidbody->IsSimulated(), racers);
    EXPECT_EQ(fsm->Sensor()->CheckForward().isClear, !racers);
    Enter(S::FollowLane);
    Tick();
    if (racers) EXPECT_NE(Current(), S::FollowLane);  // brakes or changes lane
    else EXPECT_EQ(Current(), S::FollowLane);
    fsm.reset();
    Object::Destroy(car->GetGameObject());
    Object::Destroy(movement->GetGameObject());
    Object::Destroy(ahead->GetGameObject());
    Frames(1);
  }
}
