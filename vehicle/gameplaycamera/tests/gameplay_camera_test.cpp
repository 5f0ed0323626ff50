/*
 * Tests the camera that follows a car on two levels. GameplayCameraTest feeds hand-made CarReading
 * values to the controller and its modifiers, so time there is just what a test writes into the
 * reading. GameplayCameraObjectTest puts the camera component on an object, with a player's car
 * and the services, and checks activation, cycling through the angles, the crash handler, the
 * fallback config and swipes. In both, a target ties together the car, a config and the data of an
 * angle, and its IsFirstFrame flag makes the view start from the base angles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/vehicles/vehicle_config.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/ui/event_system.h"
#include "engine/ui/tests/ui_test_helpers.h"
#include "vehicle/behaviours/tests/car_fixture.h"
#include "vehicle/behaviours/vehicle_crash_behaviour.h"
#include "vehicle/behaviours/vehicle_initializer_behaviour.h"
#include "vehicle/cameras/game_camera_service.h"
#include "vehicle/gameplaycamera/vehicle_gameplay_camera.h"

namespace vehicle::gameplaycamera {
namespace {

using core::vehicles::CameraConfig;
using engine::Vector3;

// A car at the origin facing +z, with the default config and data of an angle.
struct Bound {
  // The target points at the config and data beside it, so a copied Bound would still refer to the
  // first one until Rebind is called on the copy.
  engine::Transform* car = nullptr;
  CameraConfig config;
  VehicleCameraData data;
  VehicleCameraTarget target;
  // Leaves the values in config and data as a test set them; it renews the pointers and marks the
  // next frame as the first after a bind.
  void Rebind() {
    target.Target = car;
    target.Config = &config;
    target.Data = &data;
    target.IsFirstFrame = true;
  }
};

class GameplayCameraTest : public vehicle::behaviours::testing::CarFixture {
 protected:
  void SetUp() override {
    CarFixture::SetUp();
    // The car must exist before Rebind, which copies its pointer into the target.
    bound.car = engine::GameObject::Create("Target")->GetTransform();
    bound.Rebind();
  }
  // Runs the controller for a second of frames at one rate with the same reading.
  VehicleCameraController RunSecond(float fps, CarReading reading, engine::camera::CameraState& state) {
    VehicleCameraController controller;
    // The opening frame is at rest with no pedal, so runs at different rates begin from the same
    // view before the real reading sets in.
    CarReading first = reading;
    first.deltaTime = 1.0f / fps;
    first.verticalInput = 0;
    first.speed = 0;
    controller.Process(state, first, bound.target);
    reading.deltaTime = 1.0f / fps;
    // As many frames as fit in one second: 30 steps of 1/30 s or 120 steps of 1/120 s.
    for (int i = 0; i < static_cast<int>(fps); ++i) {
      reading.time += reading.deltaTime;
      controller.Process(state, reading, bound.target);
    }
    return controller;
  }
  Bound bound;
};

// Pitch of a look direction in degrees (positive looks down).
float PitchOf(const Vector3& look) { return glm::degrees(std::asin(-look.y)); }
// Yaw is 0 along +z, where the car faces, and grows towards +x: a look of (1, 0, 0) gives 90.
float YawOf(const Vector3& look) { return glm::degrees(std::atan2(look.x, look.z)); }

TEST_F(GameplayCameraTest, AnglesAndDistanceSettleOnTheirTargetsForEachPedal) {
  struct Case {
    const char* name;
    float verticalInput, speed;
    float pitch, yaw, distance;
  };
  // Defaults: base pitch 14, yaw 0; brake +6 pitch; throttle +1.2 pitch, +1 yaw; distance 5,
  // +0.5 under throttle above 2 m/s.
  for (const Case c : {Case{"coasting", 0, 30, 14, 0, 5}, Case{"braking", -1, 30, 20, 0, 5},
                       Case{"accelerating", 1, 30, 15.2f, 1, 5.5f}, Case{"pulling away slowly", 1, 2, 15.2f, 1, 5}}) {
    // Sets IsFirstFrame again, which the previous case cleared; with the new modifiers below, no
    // case inherits an angle or a distance.
    bound.Rebind();
    VehicleCameraRotationModifier rotation;
    VehicleCameraPositionModifier position;
    CarReading car;
    car.verticalInput = c.verticalInput;
    car.speed = c.speed;
    car.deltaTime = 1.0f / 60;
    Vector3 look(0), at(0);
    // 1200 frames of 1/60 s are 20 seconds, long enough for the eased values to come within the
    // tolerances below.
    for (int i = 0; i < 1200; ++i) {
      look = rotation.ComputeRotation(car, bound.target);
      // The position is worked out from this frame's look direction, so the rotation has to come
      // first.
      at = position.ComputePosition(car, bound.target, look, Vector3(0));
      // The modifiers are called without a controller, so the test clears the flag itself. Left
      // set, it would hold the angles at their base values and the pedals would show no effect.
      bound.target.IsFirstFrame = false;
    }
    EXPECT_NEAR(PitchOf(look), c.pitch, 0.05f) << c.name;
    EXPECT_NEAR(YawOf(look), c.yaw, 0.05f) << c.name;
    EXPECT_NEAR(position.Distance(), c.distance, 1e-3f) << c.name;
    // Behind and above the target point (0, 0.8, 0).
    EXPECT_NEAR(glm::length(at - Vector3(0, 0.8f, 0)), c.distance, 1e-3f) << c.name;
    // The car faces +z, so behind it means a negative z.
    EXPECT_LT(at.z, 0) << c.name;
    EXPECT_GT(at.y, 0.8f) << c.name;
  }
}

TEST_F(GameplayCameraTest, TheFirstFrameAfterABindTakesTheBaseAnglesAtOnce) {
  VehicleCameraRotationModifier rotation;
  CarReading car;
  car.verticalInput = -1;
  car.deltaTime = 1.0f / 60;
  const Vector3 look = rotation.ComputeRotation(car, bound.target);
  // Full braking would settle at 20 degrees, but the frame after a bind gives the base pitch of 14
  // with no easing towards the pedal's target.
  EXPECT_NEAR(PitchOf(look), 14, 1e-3f);
  EXPECT_NEAR(glm::length(look), 1, 1e-4f);
}

TEST_F(GameplayCameraTest, ClampAngleFoldsWholeTurnsThenHoldsTheRange) {
  struct Case {
    float angle, min, max, expected;
  };
  // -400 becomes -40 after one whole turn is added, and 730 becomes 10 after two are taken off. 50
  // and -45 need no folding and stop at the ends of their range.
  for (const Case c : {Case{10, -30, 30, 10}, Case{50, -30, 30, 30}, Case{-400, -90, 90, -40}, Case{730, -90, 90, 10},
                       Case{-45, -30, 30, -30}})
    EXPECT_FLOAT_EQ(ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST_F(GameplayCameraTest, TheCameraChangesTheSameOverASecondAtThirtyAndAtAHundredTwentyFrames) {
  CarReading car;
  car.verticalInput = 1;
  car.speed = 40;
  engine::camera::CameraState slow, fast;
  RunSecond(30, car, slow);
  RunSecond(120, car, fast);
  // Easing by a fixed share per frame would fail here: at 10% a frame, 30 frames leave about 4% of
  // the way to go and 120 frames almost nothing. The change has to depend on deltaTime.
  EXPECT_NEAR(slow.lens.fieldOfView, fast.lens.fieldOfView, 0.05f);
  EXPECT_NEAR(glm::length(slow.rawPosition - fast.rawPosition), 0, 0.02f);
  const Vector3 slowLook = slow.rawOrientation * Vector3(0, 0, 1), fastLook = fast.rawOrientation * Vector3(0, 0, 1);
  EXPECT_NEAR(YawOf(slowLook), YawOf(fastLook), 0.05f);
  EXPECT_NEAR(PitchOf(slowLook), PitchOf(fastLook), 0.05f);
}

TEST_F(GameplayCameraTest, AtTwiceTheSpeedLimitTheViewStaysAtItsWidest) {
  CarReading car;
  car.verticalInput = 1;
  // At twice the limit, a blend by speed that was not held at its end would widen the view past
  // maxFOV.
  car.speed = 2 * bound.config.maxFOVSpeedLimit;
  engine::camera::CameraState state;
  RunSecond(60, car, state);
  EXPECT_NEAR(state.lens.fieldOfView, bound.config.maxFOV, 1e-3f);
}

TEST_F(GameplayCameraTest, OnlyAVerticalCrashPushesTheCameraAndTheOffsetEasesBack) {
  // With a multiplier of 2 the full push is 2 units along z, the figure expected below.
  bound.config.verticalCrashMultiplier = 2;
  bound.data.crashEffectDuration = 0.5f;
  bound.data.crashRestoreRate = 0.2f;
  struct Case {
    float angle;
    bool vertical;
  };
  // Both ends of the vertical range count, so 45 and 145 push the camera while 44 and 146 do not.
  for (const Case c : {Case{44, false}, Case{45, true}, Case{90, true}, Case{145, true}, Case{146, false}}) {
    bound.Rebind();
    VehicleCameraController controller;
    engine::camera::CameraState state, still;
    CarReading car;
    car.deltaTime = 1.0f / 60;
    // One frame before the crash gives the resting position from which the push is measured.
    controller.Process(still, car, bound.target);
    const Vector3 rest = still.rawPosition;
    controller.OnDynamicCollision(c.angle, car.time, bound.target);
    EXPECT_EQ(controller.IsLastCollisionVertical(), c.vertical) << c.angle;
    car.time += car.deltaTime;
    controller.Process(state, car, bound.target);
    // Taken on the first frame after the collision, when the whole push is already there; only the
    // way back is eased.
    const float pushed = state.rawPosition.z - rest.z;
    if (c.vertical) EXPECT_NEAR(pushed, 2, 1e-3f) << c.angle;
    else EXPECT_NEAR(pushed, 0, 1e-4f) << c.angle;
    // 120 frames are two seconds, well past the crash's 0.5 s, so the crash has run out and the
    // offset has had time to return.
    for (int i = 0; i < 120; ++i) {
      car.time += car.deltaTime;
      controller.Process(state, car, bound.target);
    }
    EXPECT_FALSE(controller.HasValidCrash()) << c.angle;
    EXPECT_NEAR(state.rawPosition.z - rest.z, 0, 1e-3f) << c.angle;
  }
}

TEST_F(GameplayCameraTest, ASecondCollisionDuringTheCrashIsIgnoredAndALaterOneKeepsTheRunningShake) {
  bound.data.crashEffectDuration = 0.5f;
  bound.config.crashNoiseDuration = 2.0f;
  VehicleCameraController controller;
  engine::camera::CameraState state;
  CarReading car;
  car.deltaTime = 0.1f;
  controller.OnDynamicCollision(90, 0.0, bound.target);
  // At 0.2 s the first crash still has 0.3 s to run. Had this one been accepted, its angle of 10
  // would have turned the vertical flag off.
  controller.OnDynamicCollision(10, 0.2, bound.target);  // ignored
  EXPECT_TRUE(controller.IsLastCollisionVertical());
  // Six steps of 0.1 s pass the 0.5 s of the crash but not the 2 s of the shake, so the two states
  // differ from here.
  for (int i = 0; i < 6; ++i) {
    car.time += car.deltaTime;
    controller.Process(state, car, bound.target);
  }
  EXPECT_FALSE(controller.HasValidCrash());
  EXPECT_TRUE(controller.HasValidCrashForShake());
  controller.OnDynamicCollision(10, car.time, bound.target);
  EXPECT_TRUE(controller.HasValidCrash());
  EXPECT_FALSE(controller.IsLastCollisionVertical());
  // The new crash is accepted, yet the shake keeps the start time of the first collision because
  // it was still running.
  EXPECT_DOUBLE_EQ(controller.CrashShakeTime(), 0.0);
}

TEST_F(GameplayCameraTest, SpeedShakeReachesFullStrengthAtMinPlusMaxAndIsOffWithoutAMaxLimit) {
  CameraConfig c;
  c.minShakeSpeedLimit = 10;
  c.maxShakeSpeedLimit = 20;
  struct Case {
    float speed, factor;
  };
  // The factor is (speed - min) / max held between 0 and 1: 20 gives (20 - 10) / 20 = 0.5 and 30
  // gives 1. The maximum is thus a span above the minimum, not a speed of its own.
  for (const Case k : {Case{5, 0}, Case{10, 0}, Case{20, 0.5f}, Case{30, 1}, Case{90, 1}})
    EXPECT_FLOAT_EQ(VehicleCameraNoiseModifier::SpeedShakeFactor(c, k.speed), k.factor) << k.speed;
  // A maximum of 0 cannot serve as the divisor; the result is no shake, even with an amplitude
  // set.
  c.maxShakeSpeedLimit = 0;
  c.maxShakeAmplitude = 5;
  EXPECT_FLOAT_EQ(VehicleCameraNoiseModifier::SpeedShakeFactor(c, 90), 0);
}

// The camera on a camera object, the player's car with an initializer, the service.
class GameplayCameraObjectTest : public GameplayCameraTest {
 protected:
  // Leaves the camera wired but not activated, so a test can still change its data first. Without
  // a config the car keeps its initializer, which then has nothing to offer.
  VehicleGameplayCamera* MakeCamera(bool withConfig) {
    car = MakeCar("Player");
    auto* initializer = controllerOf->AddBehaviour<vehicle::behaviours::VehicleInitializerBehaviour>();
    // Selects the container's constantValue, the object whose address the reactivation test
    // compares.
    vehicleConfig.cameraConfigContainer.useConstant = true;
    if (withConfig) initializer->SetVehicleConfig(&vehicleConfig);
    services.vehicles->active = car;
    engine::GameObject* go = engine::GameObject::Create("VehicleCamera");
    go->AddComponent<engine::camera::VirtualCamera>();
    auto* camera = go->AddComponent<VehicleGameplayCamera>();
    camera->SetVehicleService(services.vehicles);
    camera->SetCameraService(cameraService);
    return camera;
  }
  engine::vehiclekit::VehicleController* car = nullptr;
  // The camera's target points into this config instead of holding a copy, so it lives in the
  // fixture and not inside MakeCamera.
  core::vehicles::VehicleConfig vehicleConfig;
  std::shared_ptr<vehicle::cameras::GameCameraService> cameraService =
      std::make_shared<vehicle::cameras::GameCameraService>();
};

TEST_F(GameplayCameraObjectTest, ActivatingAHundredTimesLeavesOneCrashHandlerAndUnregisterRemovesIt) {
  auto& event = vehicle::behaviours::VehicleCrashBehaviour::OnDynamicCollision;
  // The event is static and may already have handlers, so the test compares with the count before
  // the camera was made.
  const std::size_t before = event.Count();
  VehicleGameplayCamera* camera = MakeCamera(true);
  // No Unregister comes between the activations, so each one must not add a further handler.
  for (int i = 0; i < 100; ++i) camera->OnActivated();
  EXPECT_EQ(event.Count(), before + 1);
  camera->Unregister();
  EXPECT_EQ(event.Count(), before);
}

TEST_F(GameplayCameraObjectTest, ReactivationReturnsToTheFirstAngleAndCyclingWraps) {
  using core::vehicles::VehicleCameraType;
  VehicleGameplayCamera* camera = MakeCamera(true);
  camera->OnActivated();
  EXPECT_TRUE(camera->Target().Data->cameraAngle == VehicleCameraType::HighFOVCamera);
  EXPECT_EQ(camera->Target().Config, &vehicleConfig.cameraConfigContainer.constantValue.highFOVConfig);
  // Three steps lead from the first angle to the hood camera and a fourth returns to the first, a
  // cycle of four.
  for (int i = 0; i < 3; ++i) camera->CycleCameraAngle();
  EXPECT_TRUE(camera->Target().Data->cameraAngle == VehicleCameraType::HoodCamera);
  EXPECT_TRUE(*cameraService->CurrentVehicleCameraAngle() == VehicleCameraType::HoodCamera);
  camera->CycleCameraAngle();
  EXPECT_TRUE(camera->Target().Data->cameraAngle == VehicleCameraType::HighFOVCamera);
  // Moves off the first angle, so that the activation below has something to reset.
  camera->CycleCameraAngle();
  camera->OnActivated();
  EXPECT_TRUE(camera->Target().Data->cameraAngle == VehicleCameraType::HighFOVCamera);
  EXPECT_TRUE(camera->Target().IsFirstFrame);
}

TEST_F(GameplayCameraObjectTest, ACarWithoutACameraConfigLogsOnceAndIsFramedWithTheDefault) {
  // The capture starts before the activation that writes the line.
  engine::testing::LogCapture log;
  VehicleGameplayCamera* camera = MakeCamera(false);
  camera->OnActivated();
  EXPECT_EQ(log.CountContaining("[VehicleGameplayCamera]"), 1);
  ASSERT_NE(camera->Target().Config, nullptr);
  EXPECT_EQ(*camera->Target().Config, CameraConfig{});
  // The pass runs on the fallback.
  engine::camera::CameraState state;
  VehicleCameraController controller;
  CarReading reading;
  reading.deltaTime = 1.0f / 60;
  VehicleCameraTarget target = camera->Target();
  controller.Process(state, reading, target);
  EXPECT_NEAR(state.lens.fieldOfView, CameraConfig{}.baseFOV, 1e-4f);
}

// Turns the camera by the first finger's movement while a finger is down, as a swipe area does.
class SwipeProvider final : public engine::vehiclekit::VehicleInputProvider {
 public:
  engine::Vector2 GetCameraRotationInput() override {
    // A touch is read only while a finger is down; otherwise the input is zero.
    return engine::input::Input::TouchCount() > 0 ? engine::input::Input::GetTouch(0).deltaPosition
                                                  : engine::Vector2(0.0f);
  }
  bool GetCameraRotationModifier() override { return engine::input::Input::TouchCount() > 0; }
};

// A swipe on the screen turns the camera by hand; the same swipe on a button works the button
// only. Without an event system nothing is over the interface.
TEST_F(GameplayCameraObjectTest, ASwipeTurnsTheCameraUnlessItIsOverAButton) {
  struct Case {
    const char* name;
    engine::Vector2 from;  // the swipe goes 150 px to the right
    bool withEventSystem;
    bool turns;
  };
  // The last two cases swipe from the same point, so only the event system can account for their
  // different outcomes.
  const Case cases[] = {
      {"on the open screen", {550, 200}, true, true},
      {"on the button", {150, 200}, true, false},
      {"no event system", {150, 200}, false, true},
  };
  // The swipes and the button are given in pixels, so the screen size is fixed.
  engine::Screen::SetResolution(1000, 500);
  auto* mainCamera = engine::GameObject::Create("Main Camera");
  mainCamera->SetTag(engine::camera::Camera::MainCameraTag);
  mainCamera->AddComponent<engine::camera::Camera>();
  mainCamera->AddComponent<engine::camera::CameraBrain>();
  engine::ui::Canvas* canvas = engine::ui::testing::MakeCanvas("Canvas");
  engine::ui::testing::MakeImage("Button", canvas->GetTransform(), {100, 100}, {300, 250})
      ->GetGameObject()
      ->AddComponent<engine::ui::Button>();
  engine::GameObject::Create("Swipe")->AddComponent<SwipeProvider>();
  VehicleGameplayCamera* camera = MakeCamera(true);
  // The first entry is the angle that OnActivated returns to, so each case below runs with these
  // settings.
  VehicleCameraData& data = camera->vehicleCameras[0];
  data.allowInput = true;
  // Horizontal movement turns the view 0.2 degrees per pixel; the vertical sensitivity is zero, so
  // the swipe affects yaw alone.
  data.rotationSensitivity = {0.2f, 0.0f};
  data.verticalMinAngle = -10.0f;
  data.verticalMaxAngle = 40.0f;
  data.inputRotationSmoothing = 1.0f;
  // Yaw is read from the camera object itself, which covers the whole path from the touch to the
  // moved transform.
  engine::Transform* view = camera->GetTransform();
  auto& script = engine::input::ScriptedInputBackend::Current();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject* events = c.withEventSystem ? engine::GameObject::Create("EventSystem") : nullptr;
    if (events) events->AddComponent<engine::ui::EventSystem>();
    // Starts each case from the base angles, so the 30 degrees turned in an earlier case do not
    // carry over.
    camera->OnActivated();
    Frames(2);
    const float before = YawOf(view->Forward());
    EXPECT_NEAR(before, 0.0f, 0.5f);
    script.Drag(engine::input::ScriptedInputBackend::NextFrame(), 0, c.from, c.from + engine::Vector2(150, 0), 10);
    Frames(11);  // the last frame of the swipe, the finger still down
    // Measured while the finger is still down, so nothing the view does after the release is
    // counted.
    const float turned = YawOf(view->Forward()) - before;
    if (c.turns) EXPECT_NEAR(turned, 30.0f, 3.0f);  // 150 px x 0.2 degrees
    else EXPECT_NEAR(turned, 0.0f, 0.5f);
    Frames(3);
    // Removed after each case that made one, so that the last case really runs with none.
    if (events) engine::Object::Destroy(events);
    Frames(1);
  }
}

}  // namespace
}  // namespace vehicle::gameplaycamera
