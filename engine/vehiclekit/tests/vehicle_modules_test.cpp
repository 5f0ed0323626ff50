/*
 * Exercises the car's modules one at a time: engine, gearbox, brakes, assists, steering wheel,
 * input and sound. Most tests let a car settle on a long road, write an input or a setting,
 * advance a number of physics steps and compare the readings. The input tests poll a handler
 * without a car, and the last test steps bare modules with hand-picked numbers. Readings follow
 * the writes only after steps have run, so the step counts are part of what is tested.
 */
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/vehiclekit/tests/vehicle_test_util.h"

namespace engine::vehiclekit::testing {
namespace {

class VehicleModulesTest : public VehicleFixture {
 protected:
  // The road is made before a test asks for a car, since the car needs something to settle on; its
  // length leaves room for long runs at full throttle.
  VehicleModulesTest() { MakeRoad(3000); }
  // The car starts slightly above the road, and the 50 steps let it drop onto its suspension, so
  // that later readings are not disturbed by the landing.
  VehicleController* SettledCar(const Vector3& at = {0, 0.2f, 0}) {
    VehicleController* car = MakeCar(at);
    Steps(50);
    return car;
  }
};

// Two cars run side by side, 8 units apart, under the same throttle and for the same steps, so the
// halved power is the one difference between them.
TEST_F(VehicleModulesTest, MaxPowerWrittenByTheGameSetsHowHardTheCarPulls) {
  VehicleController* full = SettledCar({-4, 0.2f, 0});
  VehicleController* half = SettledCar({4, 0.2f, 0});
  half->Engine().SetMaxPower(full->Engine().MaxPower() * 0.5f);
  EXPECT_FLOAT_EQ(half->Engine().MaxPower(), full->Engine().MaxPower() * 0.5f);
  EXPECT_FLOAT_EQ(full->Engine().Load(), 0.0f);  // idling
  full->Input().SetThrottle(1);
  half->Input().SetThrottle(1);
  Steps(150);
  // Speed is in km/h, so the full-power car must lead by more than 10 km/h.
  EXPECT_GT(full->Speed(), half->Speed() + 10.0f);
  EXPECT_GT(full->Engine().Load(), 0.5f);
  for (VehicleController* car : {full, half}) {
    EXPECT_GE(car->Engine().Rpm(), car->Engine().IdleRpm());
    EXPECT_LE(car->Engine().Rpm(), car->Engine().RevLimiterRpm());
  }
  full->Input().SetThrottle(0);
  Steps(5);
  EXPECT_FLOAT_EQ(full->Engine().Load(), 0.0f);  // coasting
}

// The ratio list runs reverse, neutral, forward. With one reverse gear, index 1 is neutral with
// ratio 0, and the forward count is the size less two: a list of seven ratios would hold five
// forward gears.
TEST_F(VehicleModulesTest, AGearChangeTakesItsDurationAndAManualBoxHoldsItsGear) {
  VehicleController* car = SettledCar();
  TransmissionModule& box = car->Transmission();
  // Reverse ratios, then neutral, then the forward gears.
  EXPECT_EQ(box.ReverseGearCount(), 1);
  EXPECT_EQ(box.GearRatios()[static_cast<std::size_t>(box.ReverseGearCount())], 0.0f);
  EXPECT_EQ(box.ForwardGearCount(), static_cast<int>(box.GearRatios().size()) - 2);
  EXPECT_GT(box.FinalRatio(), 0.0f);

  // Automatic shifting goes off first; otherwise the box could leave first gear during the 300
  // steps at full throttle.
  box.SetAutomatic(false);
  box.SetGear(1);
  car->Input().SetThrottle(1);
  Steps(300);
  EXPECT_EQ(box.Gear(), 1);  // held at the limiter, never shifted up
  EXPECT_LE(car->Engine().Rpm(), car->Engine().RevLimiterRpm());

  // Rounds the shift time up to whole steps: 0.25 s at 0.1 s a step would give ceil(2.5) = 3. The
  // assertion below keeps the shift long enough for the check in its middle to mean something.
  const int steps = static_cast<int>(std::ceil(box.ShiftDuration() / world->GetTime().fixedDeltaTime));
  ASSERT_GT(steps, 2);
  box.ShiftTo(2);
  EXPECT_TRUE(box.IsShifting());
  // The old gear is reported until the shift ends, so Gear() alone does not tell that a change is
  // under way.
  EXPECT_EQ(box.Gear(), 1);
  Steps(steps - 1);
  EXPECT_TRUE(box.IsShifting());
  // Together with the steps before, this makes one more than the computed count, which leaves room
  // for rounding in the timer.
  Steps(2);
  EXPECT_FALSE(box.IsShifting());
  EXPECT_EQ(box.Gear(), 2);
}

// ForwardSpeed is signed and in metres per second, while Speed is its size in km/h: -3 m/s reads
// as 10.8. The throttle drives the car backwards in reverse, and the box stays in that gear.
TEST_F(VehicleModulesTest, InReverseTheForwardSpeedIsNegativeAndTheSpeedIsNot) {
  VehicleController* car = SettledCar();
  car->Transmission().SetGear(-1);
  car->Input().SetThrottle(1);
  Steps(100);
  EXPECT_EQ(car->Transmission().Gear(), -1);
  EXPECT_LT(car->ForwardSpeed(), -3.0f);
  EXPECT_NEAR(car->Speed(), -car->ForwardSpeed() * 3.6f, 1e-3f);
  EXPECT_LT(car->GetTransform()->Position().z, -1.0f);
}

TEST_F(VehicleModulesTest, BrakesHoldTheCarAtRestAndUnderThePedalOrHandbrake) {
  VehicleController* car = SettledCar();
  EXPECT_TRUE(car->Brakes().BrakeWhileIdle());
  EXPECT_TRUE(car->Brakes().IsActive());  // held while idle
  // With the idle hold off, a standing car with no pedal pressed has no reason left to brake.
  car->Brakes().SetBrakeWhileIdle(false);
  Steps(2);
  EXPECT_FALSE(car->Brakes().IsActive());

  car->Input().SetThrottle(1);
  Steps(100);
  EXPECT_FALSE(car->Brakes().IsActive());
  // The throttle is released as the handbrake goes on, so the drop in speed below is not fought by
  // the engine.
  car->Input().SetThrottle(0);
  car->Input().SetHandbrake(1);
  Steps(2);
  EXPECT_TRUE(car->Brakes().IsActive());
  const float before = car->Speed();
  Steps(50);
  EXPECT_LT(car->Speed(), before - 10.0f);
  // The two inputs are swapped to show that the foot brake alone also makes the brakes active.
  car->Input().SetHandbrake(0);
  car->Input().SetBrake(1);
  Steps(2);
  EXPECT_TRUE(car->Brakes().IsActive());
}

// An assist can be absent, when the tuning leaves it out and its accessor returns null, or present
// but switched off. Code that uses one must test the pointer, and test it again after SetTuning.
TEST_F(VehicleModulesTest, AssistsComeFromTheTuningAndSwitchOnAndOff) {
  VehicleController* car = SettledCar();
  ASSERT_NE(car->StabilityControl(), nullptr);
  ASSERT_NE(car->TractionControl(), nullptr);
  ASSERT_NE(car->SteeringStabilizer(), nullptr);
  EXPECT_TRUE(car->StabilityControl()->IsEnabled());
  car->StabilityControl()->SetEnabled(false);
  car->TractionControl()->SetEnabled(false);
  EXPECT_FALSE(car->StabilityControl()->IsEnabled());
  EXPECT_FALSE(car->TractionControl()->IsEnabled());
  EXPECT_TRUE(car->SteeringStabilizer()->AllowAggressiveSteering());
  car->SteeringStabilizer()->SetAllowAggressiveSteering(false);
  EXPECT_FALSE(car->SteeringStabilizer()->AllowAggressiveSteering());

  VehicleTuning bare;
  bare.stabilityControl = false;
  bare.tractionControl = false;
  bare.steeringStabilizer = false;
  car->SetTuning(bare);
  EXPECT_EQ(car->StabilityControl(), nullptr);
  EXPECT_EQ(car->TractionControl(), nullptr);
  EXPECT_EQ(car->SteeringStabilizer(), nullptr);
  // Without its assists the car still drives.
  car->Input().SetThrottle(1);
  Steps(100);
  EXPECT_GT(car->Speed(), 30.0f);
}

TEST_F(VehicleModulesTest, TheSteeringWheelTurnsWithTheSteerAngle) {
  VehicleController* car = SettledCar();
  GameObject* wheel = GameObject::Create("SteeringWheel", car->GetTransform());
  car->Steering().SetSteeringWheel(wheel->GetTransform());
  EXPECT_EQ(car->Steering().SteeringWheel(), wheel->GetTransform());
  // Taken before any steering input, as the reference for both the turn and the return to centre.
  const Quaternion rest = wheel->GetTransform()->LocalRotation();
  car->Input().SetSteering(1.0f);
  Steps(30);
  ASSERT_GT(car->Steering().SteerAngle(), 1.0f);
  const Quaternion turned = wheel->GetTransform()->LocalRotation();
  EXPECT_GT(Quat::Angle(rest, turned), 10.0f);
  // Turned about its own axis: the wheel's face still points where it did.
  EXPECT_NEAR(Vec3::Dot(turned * Vector3(0, 0, 1), rest * Vector3(0, 0, 1)), 1.0f, 1e-4f);
  car->Input().SetSteering(0.0f);
  Steps(60);
  // Compared with the saved rest rotation, so a wheel that gathered error on its way back would
  // fail.
  EXPECT_LT(Quat::Angle(rest, wheel->GetTransform()->LocalRotation()), 0.5f);
}

// A provider with every input the handler reads.
class ScriptedProvider : public VehicleInputProvider {
 public:
  // Plain fields that a test changes between polls; the overrides return them as they stand.
  float handbrake = 0;
  bool changeCamera = false;
  Vector2 cameraRotation{0};
  float GetHandbrakeInput() override { return handbrake; }
  bool GetChangeCameraInput() override { return changeCamera; }
  Vector2 GetCameraRotationInput() override { return cameraRotation; }
};

// Shows how several providers combine: the strongest handbrake wins (0.9 over 0.4), one provider
// is enough for a camera change, and camera rotations add up, (1, 0) + (0.5, -2) = (1.5, -2).
TEST_F(VehicleModulesTest, InputTakesTheHandbrakeAndThisFramesCameraInputs) {
  auto* a = GameObject::Create("PadA")->AddComponent<ScriptedProvider>();
  auto* b = GameObject::Create("PadB")->AddComponent<ScriptedProvider>();
  VehicleInputHandler in;
  a->handbrake = 0.4f;
  b->handbrake = 0.9f;
  a->changeCamera = true;
  a->cameraRotation = {1, 0};
  b->cameraRotation = {0.5f, -2};
  in.Poll();
  EXPECT_FLOAT_EQ(in.Handbrake(), 0.9f);
  EXPECT_TRUE(in.ChangeCamera());
  // Still true after the poll, because the provider goes on reporting it; a press made through
  // PressChangeCamera is used up by the first read.
  EXPECT_TRUE(VehicleInputProvider::AnyChangeCameraInput());
  EXPECT_EQ(in.CameraRotation(), Vector2(1.5f, -2));
  // Camera inputs last one frame.
  a->changeCamera = false;
  a->cameraRotation = b->cameraRotation = Vector2(0);
  in.Poll();
  EXPECT_FALSE(in.ChangeCamera());
  EXPECT_EQ(in.CameraRotation(), Vector2(0));
  // Input set by code hears none of it.
  a->changeCamera = true;
  in.SetAutoSetInput(false);
  in.Poll();
  EXPECT_FALSE(in.ChangeCamera());
  EXPECT_FLOAT_EQ(in.Handbrake(), 0.9f);  // what was last taken stays
}

// The screen's camera button: one press is one change, however long before it is asked for.
TEST_F(VehicleModulesTest, ACameraButtonPressCountsOnce) {
  // The pending press belongs to no provider object, so the test first makes sure that none is
  // waiting.
  EXPECT_FALSE(VehicleInputProvider::AnyChangeCameraInput());
  VehicleInputProvider::PressChangeCamera();
  VehicleInputProvider::PressChangeCamera();  // a double tap in one frame is one press
  // Reading takes the press, which is why the same call returns false straight after.
  EXPECT_TRUE(VehicleInputProvider::AnyChangeCameraInput());
  EXPECT_FALSE(VehicleInputProvider::AnyChangeCameraInput());
}

TEST_F(VehicleModulesTest, TheCarSaysWhenItIsReadyAndKeepsItsVolumeInRange) {
  GameObject* go = GameObject::Create("Car");
  // The object is inactive before the controller is added, which holds back set-up and leaves time
  // to subscribe. On an active object the event could fire before anyone listens.
  go->SetActive(false);
  go->GetTransform()->SetPosition({0, 0.2f, 0});
  auto* car = go->AddComponent<VehicleController>();
  int ready = 0;
  // The subscription lasts as long as this variable, so it has to stay in scope for the whole
  // test.
  auto sub = car->OnInitialized.SubscribeScoped([&] { ++ready; });
  EXPECT_FALSE(car->IsInitialized());
  EXPECT_EQ(car->GetRigidbody(), nullptr);
  go->SetActive(true);
  // No frame runs in between: set-up and its event happen inside SetActive, and the body exists
  // from then on.
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(car->IsInitialized());
  EXPECT_NE(car->GetRigidbody(), nullptr);
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(ready, 1);  // once per car

  car->SoundManager().SetMasterVolume(0.3f);
  EXPECT_FLOAT_EQ(car->SoundManager().MasterVolume(), 0.3f);
  // Volumes are clamped to 0..1, so 4 becomes 1 and -1 becomes 0.
  car->SoundManager().SetMasterVolume(4.0f);
  EXPECT_FLOAT_EQ(car->SoundManager().MasterVolume(), 1.0f);
  car->SoundManager().SetMasterVolume(-1.0f);
  EXPECT_FLOAT_EQ(car->SoundManager().MasterVolume(), 0.0f);
}

// The modules step on their own, without a car or a simulation.
TEST(VehicleModuleStepTest, AssistsAndBrakesFollowTheirRules) {
  const VehicleTuning t;
  TractionControlModule traction;
  const float dt = 0.02f;
  // Sliding cuts the drive fast, never below the floor; grip gives it back slowly.
  EXPECT_FLOAT_EQ(traction.Step(0.1f, dt), 1.0f - TractionControlModule::kCutRate * dt);
  for (int i = 0; i < 50; ++i) traction.Step(0.1f, dt);
  EXPECT_FLOAT_EQ(traction.Factor(), TractionControlModule::kMinFactor);
  EXPECT_FLOAT_EQ(traction.Step(1.0f, dt),
                  TractionControlModule::kMinFactor + TractionControlModule::kRecoverRate * dt);
  traction.SetEnabled(false);
  // Once disabled, the module ignores the same sliding input and its factor goes back to full
  // drive.
  for (int i = 0; i < 50; ++i) traction.Step(0.1f, dt);
  EXPECT_FLOAT_EQ(traction.Factor(), 1.0f);

  SpeedLimiterModule limiter;
  limiter.SetSpeedLimit(100);
  EXPECT_FLOAT_EQ(limiter.LimitThrottle(1.0f, 50), 1.0f);
  // Halfway into the fade band below the limit, half of the throttle is left; at 50 the band has
  // not begun, and above the limit nothing passes.
  EXPECT_FLOAT_EQ(limiter.LimitThrottle(1.0f, 100 - SpeedLimiterModule::kFadeKmh / 2), 0.5f);
  EXPECT_FLOAT_EQ(limiter.LimitThrottle(1.0f, 120), 0.0f);

  BrakesModule brakes;
  brakes.Configure(t);
  // Pedals released at a standstill: the idle hold; rolling or on the gas: nothing.
  EXPECT_FLOAT_EQ(brakes.Step(0, 0, 0, 0.1f), t.idleBrakeForce);
  EXPECT_TRUE(brakes.IsActive());
  EXPECT_FLOAT_EQ(brakes.Step(0, 0, 0, 2.0f), 0.0f);
  EXPECT_FLOAT_EQ(brakes.Step(0, 0, 0.5f, 0.1f), 0.0f);
  EXPECT_FALSE(brakes.IsActive());
  // Force grows in proportion to the pedal: half a pedal gives half of the maximum.
  EXPECT_FLOAT_EQ(brakes.Step(0.5f, 0, 0, 10.0f), 0.5f * t.maxBrakeForce);
  // The handbrake alone gives no foot-brake force, but the brakes hold.
  EXPECT_FLOAT_EQ(brakes.Step(0, 1, 0, 10.0f), 0.0f);
  EXPECT_TRUE(brakes.IsActive());
}

}  // namespace
}  // namespace engine::vehiclekit::testing
