// The driver's machine and registry: binding a car, the speed cap, the allowed changes and
// the registry's end.
#include <gtest/gtest.h>

#include "engine/di/container.h"
#include "traffic/ai/tests/ai_test_support.h"

using namespace ai_test;
using traffic::ai::VehicleAIFSMRegistry;

class VehicleAIMachine : public AIScene {};

TEST_F(VehicleAIMachine, SetupBindsTheCarWithoutACap) {
  Build(3, 1);
  EXPECT_FALSE(car->Input().AutoSetInput());
  EXPECT_TRUE(car->SteeringStabilizer()->shouldCenterLane);
  EXPECT_EQ(fsm->targetLane, 1);
  EXPECT_EQ(fsm->PathData(), path->mainPath.get());
  EXPECT_EQ(fsm->AIBehaviour(), host);
  ASSERT_NE(fsm->Sensor(), nullptr);
  EXPECT_TRUE(fsm->Sensor()->IsInitialized());
  EXPECT_EQ(fsm->MaxTargetSpeed, 1000);
  EXPECT_EQ(fsm->GetInitialMaxTargetSpeed(), 1000);
  EXPECT_FALSE(fsm->IsOverSpeed(300));
  fsm->SetMaxTargetSpeed(0);  // below 1: no cap at all
  EXPECT_FALSE(fsm->IsOverSpeed(300));
  fsm->SetMaxTargetSpeed(100);
  EXPECT_TRUE(fsm->IsOverSpeed(101));
  fsm->ResetMaxTargetSpeed();
  EXPECT_EQ(fsm->MaxTargetSpeed, 1000);
  EXPECT_THROW(VehicleAIFSM().Setup(nullptr), engine::ArgumentError);
}

TEST_F(VehicleAIMachine, RefusedChangesLeaveTheMachineWhereItIs) {
  Build(3, 1);
  Enter(VehicleAIState::FollowStrip);
  ASSERT_EQ(Current(), VehicleAIState::FollowStrip);
  fsm->ChangeState(VehicleAIState::SwitchLane);  // not an allowed change
  EXPECT_EQ(Current(), VehicleAIState::FollowStrip);
  fsm->ChangeState(VehicleAIState::FollowStrip);  // already there
  EXPECT_EQ(Current(), VehicleAIState::FollowStrip);
  fsm->ChangeState(VehicleAIState::CheckSensors);
  EXPECT_EQ(Current(), VehicleAIState::CheckSensors);
}

TEST_F(VehicleAIMachine, StartsInCheckSensorsAndTicksEveryFrame) {
  Build(3, 1);
  fsm->StartFSM();
  EXPECT_TRUE(fsm->IsRunning());
  // An open road: the first tick follows the lane at full throttle.
  Frames(2);
  EXPECT_EQ(Current(), VehicleAIState::FollowLane);
  EXPECT_FLOAT_EQ(car->Input().Throttle(), 1.0f);
  fsm->StopFSM();
  EXPECT_FALSE(fsm->IsRunning());
  EXPECT_EQ(fsm->CurrentState(), nullptr);
}

TEST_F(VehicleAIMachine, SteeringAimsAheadOnTheFollowedLaneWithTheStripOffset) {
  Build(3, 0);
  EXPECT_FLOAT_EQ(VehicleAIFSM::LookAheadMetres(0), VehicleAIFSM::MinLookAheadMetres);
  EXPECT_GT(VehicleAIFSM::LookAheadMetres(200), VehicleAIFSM::LookAheadMetres(100));
  EXPECT_FLOAT_EQ(VehicleAIFSM::LookAheadMetres(1000), VehicleAIFSM::MaxLookAheadMetres);
  path->mainPath->SetCurrentLane(2);
  path->mainPath->waypointOffset = -2.1f;
  // The car stands still facing +z: its right is +x; the aim is 8 m ahead on lane 2, shifted.
  car->SteeringStabilizer()->SetEnabled(true);
  const int before = path->mainPath->GetWaypointIndex(2);
  const Vector3 expected = path->mainPath->GetWaypointPosition(2, before + 4);
  EXPECT_NEAR(expected.x, 2 * LaneWidth - 2.1f, 1e-4);
  // The stabiliser steers right, towards lane 2.
  Steps(2);
  EXPECT_GT(car->SteeringStabilizer()->LastSteering(), 0.0f);
}

TEST(VehicleAIFSMRegistry, DisposeStopsEveryMachineOnceAndSkipsEmptyEntries) {
  VehicleAIFSMRegistry registry;
  auto a = registry.CreateFSM();
  registry.AddEmptyEntry();
  auto b = registry.CreateFSM();
  ASSERT_EQ(registry.Machines().size(), 3u);
  EXPECT_EQ(registry.Machines()[0], a);
  EXPECT_EQ(registry.Machines()[2], b);
  registry.Dispose();
  EXPECT_TRUE(registry.Machines().empty());
  registry.Dispose();  // harmless twice
}

TEST_F(VehicleAIMachine, TheScopesEndStopsItsMachines) {
  Build(3, 1);
  std::shared_ptr<VehicleAIFSM> made;
  {
    engine::di::ContainerBuilder builder;
    traffic::ai::RegisterVehicleAIServices(builder);
    auto container = builder.Build();
    made = container->Resolve<VehicleAIFSM>();
    auto second = container->Resolve<VehicleAIFSM>();
    EXPECT_NE(made, second);  // a new machine per request
    EXPECT_EQ(container->Resolve<VehicleAIFSMRegistry>()->Machines().size(), 2u);
    made->Setup(car);
    made->StartFSM();
    ASSERT_TRUE(made->IsRunning());
    container->Dispose();
  }
  EXPECT_FALSE(made->IsRunning());
}
