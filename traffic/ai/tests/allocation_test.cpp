// A computer driver weaving through slower traffic on a straight road allocates nothing once it
// runs: its checks, lane choices and state changes reuse what they were given up front.
#include <gtest/gtest.h>

#include "engine/alloccount/alloc_counter.h"
#include "traffic/ai/tests/ai_test_support.h"

using namespace ai_test;

namespace {

class DriverAllocations : public engine::testing::PhysicsSceneFixture {
 protected:
  DriverAllocations() { app::RegisterGameTypes(); }
};

TEST_F(DriverAllocations, AWeavingDriverAllocatesNothingPerFrame) {
  engine::testing::GroundGrid grid;
  grid.width = 40;
  grid.length = 900;
  grid.zStart = -110;
  grid.cellLength = 20;
  engine::testing::MakeGround(grid);
  auto road = StraightRoad(4, 450);
  const int startLane = 1, start = 60;
  GameObject* go = GameObject::Create("Opponent");
  go->SetLayer(Layers::NameToLayer("PlayerVehicle"));
  go->GetTransform()->SetPosition(road->lanes[startLane].laneWaypoints[start] + Vector3(0, 0.3f, 0));
  auto* car = go->AddComponent<vehiclekit::VehicleController>();
  auto* path = go->AddComponent<TestPath>();
  path->car = car;
  path->refresh = true;
  go->AddComponent<TestHost>();
  path->mainPath = std::make_unique<VehiclePathRuntimeData>(path, road.get());
  for (int k = 0; k < 4; ++k) path->mainPath->SetLaneWaypointIndex(k, start);
  path->mainPath->SetCurrentLane(startLane);
  // Slower cars ahead, staggered over the lanes, so that the driver keeps changing lanes.
  const float blocks[][2] = {{1, 45}, {0, 120}, {1, 200}, {0, 280}, {2, 330}};
  for (const auto& [lane, z] : blocks) Block(Vector3(lane * LaneWidth, 0, z), "TrafficVehicle", Vector3(0, 0, 8));
  VehicleAIFSM fsm;
  fsm.Setup(car);
  fsm.Sensor()->SetEnabled(true);
  int laneChanges = 0;
  auto sub = fsm.OnStateEntered.SubscribeScoped([&laneChanges](const VehicleAIState& s) {
    if (s == VehicleAIState::SwitchLane) ++laneChanges;
  });
  fsm.StartFSM();
  Steps(30);  // on its wheels, every list and buffer of the scene made

  const long long before = alloccount::g_allocations.load();
  Steps(600);
  const long long allocations = alloccount::g_allocations.load() - before;

  EXPECT_EQ(allocations, 0);
  EXPECT_GE(laneChanges, 2) << "the driver should have met the traffic";
  EXPECT_GT(car->Speed(), 40.0f);
}

}  // namespace
