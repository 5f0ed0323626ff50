/*
 * Checks the rigs by moving plain transforms and comparing the world positions they end up in. A
 * shared fixture builds a car, a wheel on it and two foot targets; a second one adds hand targets
 * and elbow hints. Rates and frame times are mostly chosen so that one update covers the whole
 * way, which lets a test read the rig's state from where a target stands. The last test adds bones
 * and runs the rigs and the arm limbs together.
 */
#include <gtest/gtest.h>

#include "core/vehicles/ik_config.h"
#include "engine/alloccount/alloc_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/world_fixture.h"
#include "vehicle/ik/driver_ik_rigs.h"

namespace vehicle::ik {
namespace {

using core::vehicles::IKConfig;
using core::vehicles::TargetSide;
using engine::Vector3;

void ExpectPlaced(const Vector3& actual, const Vector3& expected, float tol = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

class DriverRigTest : public engine::testing::WorldFixture {
 protected:
  DriverRigTest() {
    car = engine::GameObject::Create("Car")->GetTransform();
    // Car and wheel stand off the origin, so a target placed in the wrong space misses its
    // expected spot.
    car->SetPosition(Vector3(10, 0, 0));
    wheel = engine::GameObject::Create("Steering wheel", car)->GetTransform();
    wheel->SetLocalPosition(Vector3(0, 1, 1));
    rightFoot = engine::GameObject::Create("Right foot target")->GetTransform();
    leftFoot = engine::GameObject::Create("Left foot target")->GetTransform();
    config.rightFeetTarget.position = Vector3(0.2f, 0, 0.5f);
    config.leftFeetTarget.position = Vector3(-0.2f, 0, 0.5f);
    config.gasFootTarget.position = Vector3(0.3f, 0, 0.9f);
    config.brakeFootTarget.position = Vector3(0, 0, 0.9f);
    config.gasFootTarget.isTargetEnabled = true;
    config.brakeFootTarget.isTargetEnabled = true;
  }

  // The default frame time makes the feet's blend 8 * 0.125 = 1, so they arrive in a single
  // update.
  DriverCarReadings Readings(float vertical, float dt = 0.125f, bool shifting = false) const {
    return DriverCarReadings{car, vertical, shifting, dt};
  }
  [[nodiscard]] Vector3 OnCar(const Vector3& local) const { return car->TransformPoint(local); }

  IKConfig config;
  engine::Transform* car = nullptr;
  engine::Transform* wheel = nullptr;
  engine::Transform* rightFoot = nullptr;
  engine::Transform* leftFoot = nullptr;
};

TEST_F(DriverRigTest, FeetGoToThePedalsOfTheirSideByTheVerticalInput) {
  enum class Spot { RightIdle, LeftIdle, Gas, Brake };
  struct Case {
    const char* name;
    TargetSide gas, brake;
    float vertical;
    Spot right, left;
  };
  const Case cases[] = {
      {"left gas foot accelerating", TargetSide::Left, TargetSide::Left, 1, Spot::RightIdle, Spot::Gas},
      {"left brake foot braking", TargetSide::Left, TargetSide::Left, -1, Spot::RightIdle, Spot::Brake},
      {"both right, accelerating", TargetSide::Right, TargetSide::Right, 0.5f, Spot::Gas, Spot::LeftIdle},
      {"both right, braking", TargetSide::Right, TargetSide::Right, -0.5f, Spot::Brake, Spot::LeftIdle},
      {"both right, coasting", TargetSide::Right, TargetSide::Right, 0, Spot::RightIdle, Spot::LeftIdle},
  };
  const auto where = [&](Spot s) {
    switch (s) {
      case Spot::RightIdle: return OnCar(config.rightFeetTarget.position);
      case Spot::LeftIdle: return OnCar(config.leftFeetTarget.position);
      case Spot::Gas: return OnCar(config.gasFootTarget.position);
      case Spot::Brake: return OnCar(config.brakeFootTarget.position);
    }
    return Vector3(0.0f);
  };
  // The feet start each case where the last one left them; a blend of 1 makes that start
  // irrelevant.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config.gasFoot = c.gas;
    config.brakeFoot = c.brake;
    FeetIKRig rig(rightFoot, leftFoot, config);
    // At 8 frames a second or fewer the feet cover the whole way in one frame.
    rig.Update(config, Readings(c.vertical, 0.125f));
    ExpectPlaced(rightFoot->Position(), where(c.right));
    ExpectPlaced(leftFoot->Position(), where(c.left));
  }
}

TEST_F(DriverRigTest, FeetCoverEightTimesTheFrameTimeOfTheRemainingWay) {
  FeetIKRig rig(rightFoot, leftFoot, config);
  // The foot starts 1 above its idle spot; one frame of 1/60 s covers 8/60, about 0.133, leaving
  // about 0.867.
  rightFoot->SetPosition(OnCar(Vector3(0.2f, 0, 0.5f)) + Vector3(0, 1, 0));
  rig.Update(config, Readings(0, 1.0f / 60.0f));
  ExpectPlaced(rightFoot->Position(), OnCar(config.rightFeetTarget.position) + Vector3(0, 1 - 8.0f / 60.0f, 0));
}

class ArmsRigTest : public DriverRigTest {
 protected:
  ArmsRigTest() {
    // Targets and hints are enough for the rig, which moves those alone; bones matter once a limb
    // is solved.
    for (auto* arm : {&left, &right}) {
      arm->target = engine::GameObject::Create("Hand target")->GetTransform();
      arm->bendGoal = engine::GameObject::Create("Elbow hint")->GetTransform();
    }
    // The rig picks the shift arm in its constructor, so this has to be set before a test builds
    // one.
    config.shiftHand = TargetSide::Right;
    config.rightHandSteering.position = Vector3(0.2f, 0, 0);
    config.leftHandSteering.position = Vector3(-0.2f, 0, 0);
    config.rightHandSteering.hintPosition = Vector3(0.4f, -0.3f, -0.3f);
    config.leftHandSteering.hintPosition = Vector3(-0.4f, -0.3f, -0.3f);
    config.handShift.position = Vector3(0.3f, 0.5f, 0.6f);
    config.handShift.hintPosition = Vector3(0.5f, 0.5f, 0.2f);
    config.maxShiftHandDuration = 0.5f;
    config.handReturningShiftDuration = 0.5f;
    config.shiftHandChangeRate = 1;  // the whole way each frame, to read the places plainly
    config.returnShiftRate = 1;
    config.elbowAngleRange = engine::Vector2(-90, 90);
  }
  [[nodiscard]] Vector3 OnWheel(const Vector3& local) const { return wheel->TransformPoint(local); }

  ArmIK left, right;
};

TEST_F(ArmsRigTest, ShiftHandGoesToTheLeverWhileShiftingAndComesBack) {
  ArmsIKRig rig(config, left, right, wheel);
  const float dt = 0.125f;
  rig.Update(config, Readings(0, dt));
  ExpectPlaced(right.target->Position(), OnWheel(config.rightHandSteering.position));

  // One frame with the flag set is enough to start the gesture; the timer stands at 0.125 after
  // it.
  rig.Update(config, Readings(0, dt, true));
  EXPECT_TRUE(rig.IsShifting());
  ExpectPlaced(right.target->Position(), OnCar(config.handShift.position));
  ExpectPlaced(right.bendGoal->Position(), OnCar(config.handShift.hintPosition));
  ExpectPlaced(left.target->Position(), OnWheel(config.leftHandSteering.position));

  // The gesture lasts its own time, whatever the gearbox does.
  int frames = 1;
  while (rig.IsShifting() && frames < 100) {
    rig.Update(config, Readings(0, dt, false));
    ++frames;
  }
  // The timer reads 0.5 after the fourth frame, which is not yet past the limit, and 0.625 after
  // the fifth.
  EXPECT_EQ(frames, 5);  // past 0.5 s in 0.125 s frames
  EXPECT_TRUE(rig.IsReturning());
  while (rig.IsReturning() && frames < 100) {
    rig.Update(config, Readings(0, dt));
    ++frames;
  }
  // The return counts the same way, five more frames, and its last one still moves the hand onto
  // the wheel.
  EXPECT_EQ(frames, 10);
  ExpectPlaced(right.target->Position(), OnWheel(config.rightHandSteering.position));
  ExpectPlaced(right.bendGoal->Position(), OnWheel(config.rightHandSteering.hintPosition));
}

TEST_F(ArmsRigTest, ANewShiftWhileTheHandReturnsSendsItBackToTheLeverAtOnce) {
  ArmsIKRig rig(config, left, right, wheel);
  rig.Update(config, Readings(0, 0.125f, true));
  // Together with the first frame this makes five, the last of which ends the shift and starts the
  // return.
  for (int i = 0; i < 4; ++i) rig.Update(config, Readings(0, 0.125f));
  ASSERT_TRUE(rig.IsReturning());
  rig.Update(config, Readings(0, 0.125f));
  ExpectPlaced(right.target->Position(), OnWheel(config.rightHandSteering.position));
  // The return is still under way here, with its timer at 0.125, so this shows that shifting wins
  // over returning.
  rig.Update(config, Readings(0, 0.125f, true));
  EXPECT_TRUE(rig.IsShifting());
  ExpectPlaced(right.target->Position(), OnCar(config.handShift.position));
}

TEST_F(ArmsRigTest, DisabledShiftTargetKeepsTheShiftHandOnTheWheel) {
  // With the lever off the shift timer does not run, so no return begins either and each update
  // takes the steering branch.
  config.handShift.isTargetEnabled = false;
  ArmsIKRig rig(config, left, right, wheel);
  for (int i = 0; i < 10; ++i) {
    rig.Update(config, Readings(0, 0.1f, true));
    ExpectPlaced(right.target->Position(), OnWheel(config.rightHandSteering.position));
  }
}

TEST_F(ArmsRigTest, ElbowHintStaysWhereItWasWhileTheWheelIsTurnedOutsideTheRange) {
  config.elbowAngleRange = engine::Vector2(-30, 30);
  ArmsIKRig rig(config, left, right, wheel);
  rig.Update(config, Readings(0, 0.1f));
  const Vector3 placed = right.bendGoal->Position();
  ExpectPlaced(placed, OnWheel(config.rightHandSteering.hintPosition));

  wheel->SetLocalEulerAngles(Vector3(0, 0, -120));  // far past the range
  EXPECT_NEAR(rig.SteeringAngle(), 120, 1e-3f);
  // The right arm sees the angle negated, -120, which is below -30.
  rig.Update(config, Readings(0, 0.1f));
  ExpectPlaced(right.bendGoal->Position(), placed);
  // The hand itself follows the wheel.
  ExpectPlaced(right.target->Position(), OnWheel(config.rightHandSteering.position));

  // Gives the right arm 20, inside the range again, so the hint must jump to its place on the
  // turned wheel.
  wheel->SetLocalEulerAngles(Vector3(0, 0, 20));
  rig.Update(config, Readings(0, 0.1f));
  ExpectPlaced(right.bendGoal->Position(), OnWheel(config.rightHandSteering.hintPosition));
}

TEST_F(DriverRigTest, FingerTargetsSitOnTheirRootsAndExtraTargetsAreLeftOut) {
  // The left side has one finger and more targets, which exercises the shorter-list limit; the
  // right has two, which exercises pairing by index.
  std::vector<FingerIK> leftFingers(1), rightFingers(2);
  for (auto* fingers : {&leftFingers, &rightFingers}) {
    for (auto& finger : *fingers) {
      finger.root = engine::GameObject::Create("Finger root", car)->GetTransform();
      finger.target = engine::GameObject::Create("Finger target")->GetTransform();
    }
  }
  rightFingers[1].root->SetLocalPosition(Vector3(0, 0, 1));
  // Five targets a side by default: more than the figure's fingers.
  ASSERT_GT(config.leftFingerTargets.size(), leftFingers.size());
  // The root's z of 1 and this y of 0.1 add up to the car point expected below.
  config.rightFingerTargets[1].position = Vector3(0, 0.1f, 0);
  FingerIKGroup group(leftFingers, rightFingers);
  group.Update(config, Readings(0));
  ExpectPlaced(rightFingers[1].target->Position(), car->TransformPoint(Vector3(0, 0.1f, 1)));
}

// The rigs and the limbs run every frame for every car: a steady frame allocates nothing.
TEST_F(ArmsRigTest, ASteadyFrameOfRigsAndLimbsAllocatesNothing) {
  for (ArmIK* arm : {&left, &right}) {
    arm->root = car;
    arm->bone1 = engine::GameObject::Create("Shoulder", car)->GetTransform();
    arm->bone2 = engine::GameObject::Create("Elbow", arm->bone1.Get())->GetTransform();
    arm->bone3 = engine::GameObject::Create("Hand", arm->bone2.Get())->GetTransform();
    // The offsets make a bent chain, so the bend normal comes from the bones and not from the
    // fallback.
    arm->bone2->SetLocalPosition(Vector3(0, -0.25f, 0.2f));
    arm->bone3->SetLocalPosition(Vector3(0, 0.1f, 0.25f));
    arm->Initialize();
  }
  FeetIKRig feet(rightFoot, leftFoot, config);
  ArmsIKRig arms(config, left, right, wheel);
  const auto frame = [&](int i) {
    // A flag every twentieth frame keeps sending the shift hand to the lever, and the input below
    // steps through brake, idle and gas.
    const bool shifting = i % 20 == 0;
    feet.Update(config, Readings(i % 3 - 1.0f, 1.0f / 60.0f, shifting));
    arms.Update(config, Readings(0, 1.0f / 60.0f, shifting));
    for (ArmIK* arm : {&left, &right}) {
      // Same order as in the character component: default pose first, then the solve.
      arm->RestoreDefaultPose();
      arm->Solve();
    }
  };
  // Ten frames run uncounted, so a one-time allocation in the first frames does not fail the test.
  for (int i = 0; i < 10; ++i) frame(i);
  const long long before = engine::alloccount::g_allocations.load();
  for (int i = 0; i < 300; ++i) frame(i);
  EXPECT_EQ(engine::alloccount::g_allocations.load() - before, 0);
}

}  // namespace
}  // namespace vehicle::ik
