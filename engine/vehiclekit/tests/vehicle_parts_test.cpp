/*
 * Checks the vehicle kit from its tuning data up to a driving car. The first tests read and write
 * tuning text and feed an input handler, with no physics involved. The rest start from one car at
 * rest on a long road, then write inputs or settings, run physics steps and look at speed,
 * position, gear and uprightness. Inputs stay as written until changed, so a throttle set early in
 * a test is still pressed in its later phases.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehiclekit/tests/vehicle_test_util.h"

namespace engine::vehiclekit::testing {
namespace {

// Covers the full form, which lists the whole tuning, and the short form, which lists the
// differences from a base.
TEST(VehicleTuningTest, BothFileFormsReadBackToTheSameTuning) {
  engine::testing::LogCapture log;
  EXPECT_TRUE(VehicleTuning::Parse(VehicleTuning{}.ToJson(), "round trip") == VehicleTuning{});
  // A car's file lists only what differs from the defaults, and reads back to the whole tuning.
  VehicleTuning changed;
  changed.mass = 900;
  changed.wheels[0].steer = false;
  const serialization::Json diff = changed.DifferencesFrom(VehicleTuning{});
  // Counts top-level keys: "mass" and "wheels". Changing one flag of one wheel brings in the
  // "wheels" entry, and reading it back must restore the wheels that did not change as well.
  EXPECT_EQ(diff.size(), 2u) << diff.dump();
  EXPECT_TRUE(VehicleTuning::FromJson(diff, "diff") == changed);
  EXPECT_TRUE(VehicleTuning{}.DifferencesFrom(VehicleTuning{}).empty());
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// Missing keys fall back to the defaults at both levels. A "wheels" list replaces the default list
// instead of merging with it, hence a single wheel, while that wheel's own missing fields, such as
// power, keep their default values.
TEST(VehicleTuningTest, PartialTextKeepsTheOtherDefaults) {
  const VehicleTuning t =
      VehicleTuning::Parse(R"({"maxPower": 300, "wheels": [{"center": {"x": 0, "y": 0.3, "z": 1}}]})", "test");
  EXPECT_FLOAT_EQ(t.maxPower, 300.0f);
  ASSERT_EQ(t.wheels.size(), 1u);
  EXPECT_EQ(t.wheels[0].center, Vector3(0, 0.3f, 1));
  EXPECT_TRUE(t.wheels[0].power);
  EXPECT_FLOAT_EQ(t.mass, VehicleTuning{}.mass);
}

// One bad value discards the whole text: the result equals the defaults and is never a mix. The
// largest float is about 3.4e38, so 4e52 and -1e39 are valid JSON numbers that cannot be stored.
TEST(VehicleTuningTest, BrokenTextIsLoggedAndGivesTheDefaults) {
  const char* broken[] = {
      "{not json",
      R"({"mass": "heavy"})",
      R"({"centerOfMass": [0, 1]})",
      R"({"gearRatios": [3.0, 2.0]})",  // no neutral
      R"({"gearRatios": [0, -3, 3]})",  // reverse after neutral
      R"({"mass": -5})",
      R"({"wheels": []})",
      // Found by fuzzing: numbers beyond a float's range were taken as infinities.
      R"({"suspensionStiffness": 4e52})",
      R"({"wheels": [{"center": [0, -1e39, 1]}]})",
  };
  for (const char* text : broken) {
    // A new capture for each text, so an error from an earlier one cannot satisfy the checks.
    engine::testing::LogCapture log;
    const VehicleTuning t = VehicleTuning::Parse(text, "broken.json");
    EXPECT_TRUE(t == VehicleTuning{}) << text;
    EXPECT_TRUE(log.Contains(LogType::Error, "[VehicleTuning]")) << text;
    // The name passed to Parse must appear in the log, or nobody could tell which file was bad.
    EXPECT_TRUE(log.Contains("broken.json")) << text;
  }
  engine::testing::LogCapture log;
  EXPECT_TRUE(VehicleTuning::LoadFile("/no/such/tuning.json") == VehicleTuning{});
  EXPECT_TRUE(log.Contains(LogType::Error, "cannot open '/no/such/tuning.json'"));
}

// One signed axis feeds two pedals: the positive part goes to the throttle, the negative part to
// the brake. Reading it back gives throttle minus brake, so 0 - 1 = -1.
TEST(VehicleInputTest, VerticalInputSplitsIntoThrottleAndBrake) {
  VehicleInputHandler in;
  in.SetVerticalInput(0.4f);
  EXPECT_FLOAT_EQ(in.Throttle(), 0.4f);
  EXPECT_FLOAT_EQ(in.Brake(), 0.0f);
  in.SetVerticalInput(-1.0f);
  EXPECT_FLOAT_EQ(in.Throttle(), 0.0f);
  EXPECT_FLOAT_EQ(in.Brake(), 1.0f);
  EXPECT_FLOAT_EQ(in.VerticalInput(), -1.0f);
  in.SetVerticalInput(0.0f);
  EXPECT_FLOAT_EQ(in.VerticalInput(), 0.0f);
}

using VehicleInputProviderTest = VehicleFixture;

TEST_F(VehicleInputProviderTest, AutomaticInputReadsTheMobileButtonsAndCodeInputDoesNot) {
  GameObject* ui = GameObject::Create("Controls");
  auto* provider = ui->AddComponent<MobileVehicleInputProvider>();
  // Makes a button as a child of the controls object and returns the component, ready to be wired
  // to the provider.
  auto make = [&](const char* name) {
    return GameObject::Create(name, ui->GetTransform())->AddComponent<MobileInputButton>();
  };
  provider->steerLeftButton = make("Button_Left");
  provider->steerRightButton = make("Button_Right");
  provider->throttleButton = make("Button_Gas");
  provider->brakeButton = make("Button_Brake");

  VehicleInputHandler in;
  provider->throttleButton->SetPressed(true);
  provider->steerLeftButton->SetPressed(true);
  in.Poll();
  EXPECT_FLOAT_EQ(in.Throttle(), 1.0f);
  // Left is negative; the button gives full lock, with no values in between.
  EXPECT_FLOAT_EQ(in.Steering(), -1.0f);
  // A hidden button gives nothing.
  provider->throttleButton->GetGameObject()->SetActive(false);
  // The button is still pressed, but its object is inactive, so the throttle falls to 0.
  in.Poll();
  EXPECT_FLOAT_EQ(in.Throttle(), 0.0f);
  // Tilt steering with a dead zone.
  provider->steeringInputType = SteeringInputType::Accelerometer;
  // A sideways tilt of 0.01 lies inside the dead zone and steers nothing, while 0.25 gives half
  // lock.
  provider->SetAccelerometer({0.01f, -1, 0});
  in.Poll();
  EXPECT_FLOAT_EQ(in.Steering(), 0.0f);
  provider->SetAccelerometer({0.25f, -1, 0});
  in.Poll();
  EXPECT_FLOAT_EQ(in.Steering(), 0.5f);
  // Code-driven input keeps what code wrote.
  in.SetAutoSetInput(false);
  // The poll that follows would have put the throttle at 0, as its button is hidden; 0.3 survives
  // because automatic input is off.
  in.SetThrottle(0.3f);
  in.Poll();
  EXPECT_FLOAT_EQ(in.Throttle(), 0.3f);
  // A disabled provider is not asked.
  provider->SetEnabled(false);
  // Disabling takes the provider out of the shared list that handlers poll, and it was the sole
  // entry.
  EXPECT_TRUE(VehicleInputProvider::Providers().empty());
}

class VehicleKitTest : public VehicleFixture {
 protected:
  // Road first, then the car, then enough steps for it to come to rest, so a test body can read or
  // drive it at once.
  VehicleKitTest() {
    MakeRoad(3000);
    car = MakeCar({0, 0.2f, 0});
    Steps(50);
  }
  VehicleController* car;
};

TEST_F(VehicleKitTest, ReadingsDescribeTheCarAtRest) {
  ASSERT_EQ(car->Wheels().size(), 4u);
  EXPECT_EQ(car->GetRigidbody(), car->GetGameObject()->GetComponent<physics::Rigidbody>());
  ASSERT_NE(car->MainCollider(), nullptr);
  EXPECT_EQ(car->MainCollider()->GetGameObject(), car->GetGameObject());
  for (const auto& w : car->Wheels()) {
    // Grounded wheels of radius 0.34 should have their centres about 0.34 above the road; the
    // tolerance of 0.03 leaves room for the suspension and the solver.
    EXPECT_TRUE(w->IsGrounded());
    EXPECT_FLOAT_EQ(w->Radius(), 0.34f);
    // A loaded wheel stands on the road: its centre is a radius above it.
    EXPECT_NEAR(w->WorldPosition().y, w->Radius(), 0.03f);
  }
  EXPECT_EQ(car->Transmission().Gear(), 0);
  EXPECT_FLOAT_EQ(car->Engine().Rpm(), car->Engine().IdleRpm());
  EXPECT_TRUE(car->Engine().IsRunning());
  EXPECT_TRUE(car->SoundManager().IsEngineRunningSoundActive());
  // The argument runs opposite to the query: passing true is what makes the running sound
  // inactive.
  car->SoundManager().SetEngineRunningSoundState(true);
  EXPECT_FALSE(car->SoundManager().IsEngineRunningSoundActive());
  // A ray down from the first wheel finds the road, as the spawners place cars.
  physics::RaycastHit hit;
  // The ray starts 5 above the wheel's centre and the centre is a radius above the road, so it
  // travels 5 + 0.34 = 5.34. The mask limits it to the Road layer; without it the car's own body
  // could be hit first.
  ASSERT_TRUE(physics::Physics::Raycast(car->Wheel(0).WorldPosition() + Vector3(0, 5, 0), Vector3(0, -1, 0), hit,
                                        std::numeric_limits<float>::infinity(), LayerMask::GetMask({"Road"})));
  EXPECT_NEAR(hit.distance, 5.0f + car->Wheel(0).Radius(), 0.03f);
}

// With the ignition off the engine reads 0 rpm, not idle speed, and a full throttle moves nothing.
// The throttle stays pressed, so switching the ignition on is enough to drive off.
TEST_F(VehicleKitTest, IgnitionOffGivesNoDrive) {
  car->Engine().SetIgnition(false);
  car->Input().SetThrottle(1);
  Steps(100);
  EXPECT_LT(car->Speed(), 1.0f);
  EXPECT_FLOAT_EQ(car->Engine().Rpm(), 0.0f);
  car->Engine().SetIgnition(true);
  Steps(100);
  EXPECT_GT(car->Speed(), 20.0f);
}

TEST_F(VehicleKitTest, TheSpeedLimiterHoldsTheCarAtItsLimit) {
  VehicleTuning t;
  t.hasSpeedLimiter = true;
  t.speedLimit = 80;
  car->SetTuning(t);
  // The limiter exists because the tuning asks for one, so it is fetched after SetTuning.
  ASSERT_NE(car->SpeedLimiter(), nullptr);
  car->Input().SetThrottle(1);
  Steps(500);
  EXPECT_NEAR(car->Speed(), 80.0f, 3.0f);
  // The throttle has been held all along; once the limiter is off, the car must pass 100 km/h with
  // no new input.
  car->SpeedLimiter()->SetEnabled(false);
  Steps(250);
  EXPECT_GT(car->Speed(), 100.0f);
}

// The steer limit falls from 30 at rest to 6 at 200 km/h. A custom curve gets speed as a fraction
// of 200 and returns a factor for the full angle: at 100, t = 0.5, the factor is 0.75 and the
// limit 22.5.
TEST_F(VehicleKitTest, SteeringTurnsTheCarAndTheSteerAngleShrinksWithSpeed) {
  EXPECT_FLOAT_EQ(car->Steering().SteerAngleLimit(0), 30.0f);
  EXPECT_FLOAT_EQ(car->Steering().SteerAngleLimit(200), 6.0f);
  car->Steering().SetSpeedSensitiveSteeringCurve([](float t) { return 1.0f - 0.5f * t; });
  EXPECT_FLOAT_EQ(car->Steering().SteerAngleLimit(100), 22.5f);
  car->Input().SetThrottle(0.6f);
  Steps(100);
  car->Input().SetSteering(1.0f);  // right
  Steps(50);
  EXPECT_GT(car->Steering().SteerAngle(), 0.0f);
  EXPECT_GT(car->GetTransform()->Position().x, 0.5f);
  EXPECT_GT(Upright(*car), 0.95f);
}

TEST_F(VehicleKitTest, LaneCentringSteersTowardsTheLaneTarget) {
  car->SteeringStabilizer()->SetLaneTargetProvider([this]() -> std::optional<Vector3> {
    // The componentwise product keeps z alone, so the target lies at x = 3.5 and 30 ahead: a car
    // at (1, 0, 50) aims for (3.5, 0, 80).
    return car->GetTransform()->Position() * Vector3(0, 0, 1) + Vector3(3.5f, 0, 30);
  });
  car->SteeringStabilizer()->shouldCenterLane = true;
  car->Input().SetThrottle(0.7f);
  Steps(600);
  EXPECT_NEAR(car->GetTransform()->Position().x, 3.5f, 0.3f);
  EXPECT_GT(Upright(*car), 0.98f);
  // Switched off, the car keeps the line it is on.
  car->SteeringStabilizer()->SetEnabled(false);
  // This target stays 10 to the left of the car wherever it goes, so a stabilizer still at work
  // would pull it well out of the tolerance.
  car->SteeringStabilizer()->SetLaneTargetProvider(
      [this]() -> std::optional<Vector3> { return car->GetTransform()->Position() + Vector3(-10, 0, 30); });
  Steps(100);
  EXPECT_NEAR(car->GetTransform()->Position().x, 3.5f, 0.5f);
}

TEST_F(VehicleKitTest, TheCarReportsCollisionsOfItsBody) {
  int hits = 0;
  physics::Collision first;
  auto sub = car->OnCollisionEnter.SubscribeScoped([&](const physics::Collision& c) {
    // One crash can report several contacts; the first is kept, before the impact has changed the
    // speeds.
    if (++hits == 1) first = c;
  });
  GameObject* wall = GameObject::Create("Wall");
  wall->GetTransform()->SetPosition({0, 1, 40});
  // The wall is 1 thick and centred at z = 40, so its near face is at 39.5. A car that went
  // through would end beyond 40.
  wall->AddComponent<physics::BoxCollider>(Vector3(10, 2, 1));
  car->Input().SetThrottle(1);
  ASSERT_TRUE(FramesUntil([&] { return hits > 0; }, 500, 0.02f));
  EXPECT_EQ(first.gameObject, wall);
  // Positive along z, the way the car drives, so the value is the car's motion as seen from the
  // wall.
  EXPECT_GT(first.relativeVelocity.z, 5.0f);
  EXPECT_LT(car->GetTransform()->Position().z, 40.0f);  // did not pass through
}

// Taking the body out of the simulation and putting it back must leave the wheels and drive
// working, with the car still upright.
TEST_F(VehicleKitTest, TheCarDrivesAgainAfterItsBodyLeftAndReturned) {
  car->GetRigidbody()->SetEnabled(false);
  Steps(5);
  car->GetRigidbody()->SetEnabled(true);
  car->Input().SetThrottle(1);
  Steps(150);
  EXPECT_GT(car->Speed(), 40.0f);
  EXPECT_GT(Upright(*car), 0.98f);
}

TEST_F(VehicleKitTest, ACarHeldKinematicAndReleasedDrivesOn) {
  // As the spawners put a car back on its path: frozen, turned, released with a speed.
  physics::Rigidbody* rb = car->GetRigidbody();
  car->Input().SetThrottle(1);
  Steps(50);
  rb->SetIsKinematic(true);
  rb->SetRotation(Quat::Euler(0, 10, 0));
  rb->SetAngularVelocity({0, 0, 0});
  Steps(20);
  // The body is released before it gets its speed, so the velocity goes to a body that moves under
  // physics again.
  rb->SetIsKinematic(false);
  // 20 m/s along the turned heading is 72 km/h; with the throttle still pressed, the car must keep
  // more than 60.
  rb->SetVelocity(rb->Rotation() * Vector3(0, 0, 20));
  Steps(100);
  const Vector3 v = rb->Velocity();
  ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  EXPECT_GT(car->Speed(), 60.0f);
  EXPECT_GT(Upright(*car), 0.98f);
}

TEST_F(VehicleKitTest, TheGearboxShiftsUpAndDownWithSpeed) {
  car->Input().SetThrottle(1);
  Steps(400);
  const int high = car->Transmission().Gear();
  EXPECT_GE(high, 3);
  car->Input().SetThrottle(0);
  car->Input().SetBrake(1);
  Steps(150);
  EXPECT_LT(car->Transmission().Gear(), high);
  // Put in gear by hand, the box stays there until it shifts on its own.
  car->Transmission().SetGear(2);
  // Read with no step in between: SetGear takes effect at once, and the automatic box has had no
  // chance to shift again.
  EXPECT_EQ(car->Transmission().Gear(), 2);
  car->Transmission().SetGear(99);
  // Gears out of range are clamped to the ends: 99 becomes the top forward gear, and -5 becomes
  // -1, the one reverse gear.
  EXPECT_EQ(car->Transmission().Gear(), car->Transmission().ForwardGearCount());
  car->Transmission().SetGear(-5);
  EXPECT_EQ(car->Transmission().Gear(), -1);
}

}  // namespace
}  // namespace engine::vehiclekit::testing
