// The five driving states, ticked by hand on a straight road.
#include <gtest/gtest.h>

#include <memory>

#include "traffic/ai/tests/ai_test_support.h"

using namespace ai_test;
using traffic::ai::AdaptiveBrakeState;
using traffic::ai::FollowStripState;
using traffic::ai::SwitchLaneState;
using S = traffic::ai::VehicleAIState;

// Ahead(1, 20) is the point 20 m down the road in lane 1, with lane 0 at x = 0. The pedals are
// read back from the input handler, where the states write them.
class VehicleAIStates : public AIScene {
 protected:
  Vector3 Ahead(int k, float m) const { return Vector3(k * LaneWidth, 0, m); }
  float Throttle() const { return car->Input().Throttle(); }
  float Brake() const { return car->Input().Brake(); }
};

// Gap in metres against closing speed in km/h. At 50 m the level climbs with closing speed: 15
// releases the pedals, 25 gives 0.2, 35 gives 0.5 and 45 gives 1. At 9 m even 5 km/h calls for the
// full brake.
TEST(AdaptiveBrakeTable, BrakeLevelsByGapAndClosingSpeed) {
  struct Case {
    float gap, delta, level;  // level < 0: pedals released
  } cases[] = {
      {20, 25, 0.8f}, {13, 35, -1},  {9, 5, 1},      {9, 45, 1},     {50, 45, 1},    {50, 35, 0.5f},
      {50, 25, 0.2f}, {50, 15, -1},  {40, 35, 0.8f}, {40, 15, -1},   {20, 15, 0.5f}, {20, 5, -1},
      {13, 45, 1},    {12, 5, 0.5f}, {10, 35, 1},    {10, 25, 0.5f}, {45, 35, 0.8f}, {30, 25, 0.8f},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(AdaptiveBrakeState::BrakeLevel(c.gap, c.delta), c.level) << c.gap << " m, " << c.delta << " km/h";
}

TEST_F(VehicleAIStates, OverTheCapTheDriverBrakesAndHandsBackAfterAThirdOfASecond) {
  Build(3, 1);
  fsm->SetMaxTargetSpeed(60);
  SetSpeed(80);
  Enter(S::CheckSensors);
  EXPECT_EQ(Current(), S::AdaptiveBrake);
  EXPECT_FLOAT_EQ(Brake(), 1.0f);
  // Standing still, the car is no longer over its cap of 60, so what holds the state is its own
  // duration: still there after 0.2 s, gone after 0.4 s, one on each side of the third of a
  // second.
  SetSpeed(0);
  Wait(0.2f);
  Tick();
  EXPECT_EQ(Current(), S::AdaptiveBrake);
  Wait(0.2f);
  Tick();
  EXPECT_EQ(Current(), S::CheckSensors);
}

TEST_F(VehicleAIStates, AClearLaneIsFollowedAtFullThrottleForAMinute) {
  Build(3, 1);
  Enter(S::CheckSensors);
  Tick();
  ASSERT_EQ(Current(), S::FollowLane);
  Tick();
  EXPECT_EQ(Current(), S::FollowLane);
  EXPECT_FLOAT_EQ(Throttle(), 1.0f);
  Wait(61);
  Settle(1);
  Tick();
  // Sent to switch: its own lane is clear and its neighbours too, so the lowest clear lane
  // within one lane is taken (lane 0).
  EXPECT_EQ(Current(), S::SwitchLane);
  EXPECT_EQ(fsm->targetLane, 0);
}

TEST_F(VehicleAIStates, ThePlayerAheadInTheLaneSendsTheDriverToSwitch) {
  Build(3, 1);
  Block(Ahead(1, 20), "PlayerVehicle");
  Frames(1);
  Enter(S::FollowLane);
  Tick();
  EXPECT_NE(Current(), S::FollowLane);
}

TEST_F(VehicleAIStates, FarBehindThePlayerNoLaneIsChosenAndNothingBrakes) {
  Build(3, 1);
  host->behind = true;
  host->distanceBehind = 31;
  auto tuning = std::make_unique<traffic::ai::VehicleAIData>();
  // With strip following off, AdaptiveBrake stays the current state. Under the default tuning a
  // blocked lane can pass on to FollowStrip, and the checks below would then look at another
  // state.
  tuning->canFollowStrip = foundation::scriptable::Reference<bool>(false);
  fsm->aiData = tuning.get();
  Block(Ahead(1, 30));
  Frames(1);
  Enter(S::FollowLane);
  Tick();
  EXPECT_EQ(Current(), S::AdaptiveBrake);
  EXPECT_EQ(path->mainPath->CurrentLane(), 1);
  Tick();
  EXPECT_FLOAT_EQ(Brake(), 0.0f);  // behind the player this state never brakes
  Object::Destroy(tuning.get());
}

// Lanes 0 and 1 are blocked, so from lane 0 the nearest clear lane is 2, two lanes off. At 260
// km/h such a move starts with the throttle shut and the brake at 0.7.
TEST_F(VehicleAIStates, AtHighSpeedATwoLaneMoveStartsBraking) {
  Build(4, 0);
  Block(Ahead(0, 50));
  Block(Ahead(1, 60));
  Frames(1);
  Settle(0);
  SetSpeed(260);
  Enter(S::FollowLane);
  fsm->ChangeState(S::SwitchLane);
  ASSERT_EQ(Current(), S::SwitchLane);
  EXPECT_GE(fsm->targetLane, 2);
  EXPECT_FLOAT_EQ(Throttle(), 0.0f);
  EXPECT_FLOAT_EQ(Brake(), 0.7f);
  EXPECT_FALSE(car->SteeringStabilizer()->AllowAggressiveSteering());
}

// The counterpart of the two-lane move: lanes 0 and 1 are blocked again, but the car starts in
// lane 1, so lane 2 is one lane off and the same 260 km/h keeps full throttle.
TEST_F(VehicleAIStates, AOneLaneMoveStartsAtFullThrottleAndSettlesInHalfASecond) {
  Build(3, 1);
  Block(Ahead(1, 40));
  Block(Ahead(0, 40));
  Frames(1);
  Settle(1);
  host->behind = true;  // level with the player: the body's rotation is let go
  SetSpeed(260);
  Enter(S::FollowLane);
  fsm->ChangeState(S::SwitchLane);
  ASSERT_EQ(Current(), S::SwitchLane);
  EXPECT_EQ(fsm->targetLane, 2);
  // The followed lane changes on entering the state, not when the car arrives. The steering aim
  // reads this lane, so it lies in lane 2 from here on.
  EXPECT_EQ(path->mainPath->CurrentLane(), 2);
  EXPECT_FLOAT_EQ(Throttle(), 1.0f);
  EXPECT_EQ(host->unfreezes, 1);
  // The waits add up to 0.3 s and then 0.6 s, one on each side of the half second. Leaving the
  // state allows aggressive steering again.
  SetSpeed(0);
  Wait(0.3f);
  Tick();
  EXPECT_EQ(Current(), S::SwitchLane);
  Wait(0.3f);
  Tick();
  EXPECT_EQ(Current(), S::CheckSensors);
  EXPECT_TRUE(car->SteeringStabilizer()->AllowAggressiveSteering());
}

TEST_F(VehicleAIStates, AForcedLaneChangeDuringASwitchIsAbandoned) {
  Build(4, 1);
  Block(Ahead(1, 40));
  Block(Ahead(0, 40));
  Frames(1);
  Settle(1);
  Enter(S::FollowLane);
  fsm->ChangeState(S::SwitchLane);
  ASSERT_EQ(Current(), S::SwitchLane);
  ASSERT_EQ(fsm->targetLane, 2);
  // The machine's target stays 2 while the path now says 3. The next tick meets that mismatch,
  // logs it once and goes back to CheckSensors.
  path->mainPath->SetCurrentLane(3);  // someone else moves the car's lane
  Tick();
  EXPECT_EQ(log.CountContaining("Force switch lane while already switching lane"), 1);
  EXPECT_EQ(Current(), S::CheckSensors);
}

TEST_F(VehicleAIStates, TheStripIsTwoMetresTenBesideTheLane) {
  struct Case {
    int lanes, lane;
    float offset;
  } cases[] = {{3, 0, 2.1f}, {3, 1, -2.1f}, {3, 2, -2.1f}, {1, 0, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lanes << " lanes, lane " << c.lane);
    Build(c.lanes, c.lane);
    // The transition table has no step from FollowLane to FollowStrip, so the test goes in through
    // AdaptiveBrake.
    Enter(S::AdaptiveBrake);
    fsm->ChangeState(S::FollowStrip);
    ASSERT_EQ(Current(), S::FollowStrip);
    EXPECT_FLOAT_EQ(path->mainPath->waypointOffset, c.offset);
    auto* strip = dynamic_cast<FollowStripState*>(fsm->CurrentState());
    EXPECT_GE(strip->minDuration, 0.8f);
    EXPECT_LE(strip->minDuration, 1.6f);
    EXPECT_FLOAT_EQ(Throttle(), 1.0f);
    // Leaving must clear the offset: the steering aim is taken through it, and a leftover 2.1 m
    // would hold the car beside its lane in later states.
    fsm->ChangeState(S::CheckSensors);
    EXPECT_FLOAT_EQ(path->mainPath->waypointOffset, 0.0f);
    Object::Destroy(car->GetGameObject());
    Frames(1);
  }
}

TEST_F(VehicleAIStates, ABlockedLaneWithStripFollowingRidesTheStrip) {
  Build(3, 1);
  Block(Ahead(1, 6));
  Frames(1);
  fsm->Sensor()->SetEnabled(true);
  Enter(S::FollowLane);
  fsm->ChangeState(S::AdaptiveBrake);
  EXPECT_EQ(Current(), S::FollowStrip);  // the default tuning may follow strips
}

// The player does 60 km/h to the car's 50, so the gap opens by 10 km/h. Five ticks at full
// throttle must log the message once, not five times.
TEST_F(VehicleAIStates, ThePlayerRightAheadIsOvertakenAndSaidOnce) {
  Build(3, 1);
  auto tuning = std::make_unique<traffic::ai::VehicleAIData>();
  tuning->canFollowStrip = foundation::scriptable::Reference<bool>(false);
  fsm->aiData = tuning.get();
  auto* player = Block(Ahead(1, 8), "PlayerVehicle");
  Frames(1);
  player->SetVelocity(Vector3(0, 0, 60 / 3.6f));
  fsm->Sensor()->SetEnabled(true);
  fsm->Sensor()->SetDetectPlayer(true);
  SetSpeed(50);
  Enter(S::FollowLane);
  fsm->ChangeState(S::AdaptiveBrake);
  ASSERT_EQ(Current(), S::AdaptiveBrake);
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_FLOAT_EQ(Brake(), 0.0f);  // the player pulls away: keep up
  EXPECT_FLOAT_EQ(Throttle(), 1.0f);
  EXPECT_EQ(log.CountContaining("Player detected in front. Accelerating."), 1);
  EXPECT_EQ(log.Count(LogType::Error), 0);
  Object::Destroy(tuning.get());
}

// The car closes at 130 km/h from 30 m. For a gap of 30 m the table already gives 0.8 brake at 25
// km/h, but with the player ahead the brake stays at 0 and the throttle full on each of the five
// ticks.
TEST_F(VehicleAIStates, APlayerStandingAheadIsDrivenAtAsSaidOnEveryTick) {
  Build(3, 1);
  auto tuning = std::make_unique<traffic::ai::VehicleAIData>();
  tuning->canFollowStrip = foundation::scriptable::Reference<bool>(false);
  fsm->aiData = tuning.get();
  auto* player = Block(Ahead(1, 30), "PlayerVehicle");
  Frames(1);
  fsm->Sensor()->SetEnabled(true);
  fsm->Sensor()->SetDetectPlayer(true);
  SetSpeed(130);
  player->SetVelocity(Vector3(0));
  Enter(S::FollowLane);
  fsm->ChangeState(S::AdaptiveBrake);
  ASSERT_EQ(Current(), S::AdaptiveBrake);
  for (int i = 0; i < 5; ++i) {
    Tick();
    EXPECT_FLOAT_EQ(Brake(), 0.0f) << "tick " << i;
    EXPECT_FLOAT_EQ(Throttle(), 1.0f) << "tick " << i;
  }
  EXPECT_EQ(log.CountContaining("Player detected in front. Accelerating."), 1);
  Object::Destroy(tuning.get());
}

TEST_F(VehicleAIStates, ClosingOnSlowerTrafficBrakesByTheTable) {
  Build(3, 1);
  auto tuning = std::make_unique<traffic::ai::VehicleAIData>();
  tuning->canFollowStrip = foundation::scriptable::Reference<bool>(false);
  fsm->aiData = tuning.get();
  auto* ahead = Block(Ahead(1, 8), "TrafficVehicle", Vector3(0, 0, 50 / 3.6f));
  Frames(1);
  fsm->Sensor()->SetEnabled(true);
  SetSpeed(75);  // 25 km/h faster, about 20 m from body to body
  // Placed from the body's own position, so that the gap fits the table's row for 20 m and 25
  // km/h, whose level is 0.8.
  ahead->GetTransform()->SetPosition(car->GetRigidbody()->Position() + Vector3(0, 0.3f, 20));
  Enter(S::FollowLane);
  fsm->ChangeState(S::AdaptiveBrake);
  ASSERT_EQ(Current(), S::AdaptiveBrake);
  Tick();
  EXPECT_FLOAT_EQ(Brake(), 0.8f);
  EXPECT_FLOAT_EQ(Throttle(), 0.0f);
  Object::Destroy(tuning.get());
}

// The generated main roads carry two oncoming lanes beside the race's two, and lane 2 (oncoming)
// is the index neighbour of lane 1: a driver there must never turn into it.
TEST_F(VehicleAIStates, OnTheRightmostForwardLaneASlowCarAheadNeverSendsTheDriverIntoOncomingLanes) {
  struct Case {
    bool leftLaneFree;
    int expectedLane;  // -1: no lane is taken
  } cases[] = {{false, -1}, {true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leftLaneFree ? "lane 0 free" : "lane 0 blocked");
    BuildOn(RoadWithOncomingLanes(), 1);
    // Both cases rest on this: with no race direction known, RunsRaceDirection accepts every lane
    // of the road, the oncoming ones included.
    ASSERT_EQ(fsm->RaceDirection(), traffic::roads::LaneDirection::Forward);
    auto tuning = std::make_unique<traffic::ai::VehicleAIData>();
    tuning->canFollowStrip = foundation::scriptable::Reference<bool>(false);
    fsm->aiData = tuning.get();
    std::vector<physics::Rigidbody*> slow{Block(Ahead(1, 30), "TrafficVehicle")};
    if (!c.leftLaneFree) slow.push_back(Block(Ahead(0, 30), "TrafficVehicle"));
    Frames(1);
    for (auto* body : slow) body->SetVelocity(Vector3(0, 0, 20 / 3.6f));
    Settle(1);
    SetSpeed(80);
    // Nothing changes between the calls, so the choice must come out the same all ten times.
    for (int i = 0; i < 10; ++i) {
      const auto t = SwitchLaneState::ChooseTargetLane(*fsm, *path->mainPath, *fsm->Sensor(), fsm->targetLane);
      EXPECT_EQ(t.chosenLane, c.expectedLane);
    }
    // The oncoming lanes are clear, yet no lane counts as clear for the strip's end either.
    EXPECT_EQ(fsm->Sensor()->HasAnyClearLane(), c.leftLaneFree);
    Enter(S::FollowLane);
    Tick();
    EXPECT_NE(Current(), S::FollowLane);
    EXPECT_EQ(path->mainPath->CurrentLane(), c.leftLaneFree ? 0 : 1);
    EXPECT_EQ(fsm->targetLane, c.leftLaneFree ? 0 : 1);
    // The machine is stopped before its car and tuning are destroyed, so that no state is left
    // running on them when the next case builds its own.
    fsm->StopFSM();
    for (auto* body : slow) Object::Destroy(body->GetGameObject());
    Object::Destroy(car->GetGameObject());
    Object::Destroy(tuning.get());
    Frames(1);
  }
}
