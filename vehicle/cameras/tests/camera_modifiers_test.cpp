#include <gtest/gtest.h>

#include "vehicle/cameras/vehicle_camera_modifiers.h"

namespace vehicle::cameras {
namespace {

core::vehicles::CameraConfig Config() {
  core::vehicles::CameraConfig c;  // base 60, max 80 at 70 m/s, brake 55
  c.crashNoiseAsset = "Crash";
  c.crashShakeAmp = 2.0f;
  c.crashShakeRate = 0.3f;
  return c;
}

// Runs a second of frames at one rate, always at the same speed and pedal.
float FovAfterOneSecond(float fps, float speed, float verticalInput) {
  VehicleCameraFOVModifier fov;
  const auto config = Config();
  FovInput in;
  in.speed = 0;
  fov.ComputeFOV(config, {}, in, true);  // the first frame takes its target at once
  in.speed = speed;
  in.verticalInput = verticalInput;
  in.deltaTime = 1.0f / fps;
  float out = 0;
  for (int i = 0; i < static_cast<int>(fps); ++i) {
    in.time += in.deltaTime;
    out = fov.ComputeFOV(config, {}, in, false);
  }
  return out;
}

TEST(CameraModifiersTest, TheDriveFieldOfViewStopsAtItsWidestPastTheSpeedLimit) {
  struct Case {
    float speed, expected;
  };
  for (const Case c : {Case{0, 60}, Case{35, 70}, Case{70, 80}, Case{140, 80}, Case{500, 80}, Case{-20, 60}}) {
    VehicleCameraFOVModifier fov;
    FovInput in;
    in.speed = c.speed;
    in.verticalInput = 1;
    EXPECT_FLOAT_EQ(fov.ComputeFOV(Config(), {}, in, true), c.expected) << c.speed;
  }
  VehicleCameraFOVModifier braking;
  FovInput in;
  in.verticalInput = -1;
  EXPECT_FLOAT_EQ(braking.ComputeFOV(Config(), {}, in, true), 55.0f);
}

// The eased change covers the same ground over a second at 30 and at 120 frames a second.
TEST(CameraModifiersTest, TheFieldOfViewChangesTheSameOverASecondAtAnyFrameRate) {
  const float at30 = FovAfterOneSecond(30, 70, 1);
  const float at60 = FovAfterOneSecond(60, 70, 1);
  const float at120 = FovAfterOneSecond(120, 70, 1);
  EXPECT_GT(at60, 75.0f) << "it gets close to the widest view within the second";
  EXPECT_NEAR(at30, at60, 0.05f);
  EXPECT_NEAR(at120, at60, 0.05f);
}

TEST(CameraModifiersTest, TheCrashShakeFadesTheSameAtAnyFrameRate) {
  auto fade = [](float fps) {
    CrashShake shake;
    const auto config = Config();
    for (int i = 0; i < 30; ++i) shake.Step(config, true, true, 1.0f / 60.0f);  // half a second of crash
    const float peak = shake.Amplitude();
    for (int i = 0; i < static_cast<int>(fps); ++i) shake.Step(config, false, true, 1.0f / fps);
    return std::pair(peak, shake.Amplitude());
  };
  const auto [peak, at30] = fade(30);
  const auto [peak120, at120] = fade(120);
  EXPECT_GT(peak, 1.9f);
  EXPECT_NEAR(peak, peak120, 1e-5f);
  // 5.8 % of itself per 60th of a second: about 2.8 % of the peak is left after a second.
  EXPECT_NEAR(at30 / peak, std::pow(1.0f - 0.058f, 60.0f), 1e-3f);
  EXPECT_NEAR(at120 / peak, std::pow(1.0f - 0.058f, 60.0f), 1e-3f);
  // A shake that is not vertical only fades; without a crash noise asset nothing moves.
  CrashShake none;
  auto noAsset = Config();
  noAsset.crashNoiseAsset.clear();
  none.Step(noAsset, true, true, 0.1f);
  EXPECT_EQ(none.Amplitude(), 0.0f);
}

TEST(CameraModifiersTest, AnEasedStepClosesTheSameShareOfTheGapPerSixtiethOfASecond) {
  EXPECT_FLOAT_EQ(EasedStep(0, 10, 0.4f, engine::tween::Ease::Linear, 1.0f / 60.0f), 4.0f);
  EXPECT_NEAR(EasedStep(0, 10, 0.4f, engine::tween::Ease::Linear, 2.0f / 60.0f), 10 * (1 - 0.6f * 0.6f), 1e-4f);
  EXPECT_FLOAT_EQ(EasedStep(3, 10, 1.0f, engine::tween::Ease::Linear, 0.001f), 10.0f);
  EXPECT_FLOAT_EQ(EasedStep(3, 10, 0.5f, engine::tween::Ease::Linear, 0.0f), 3.0f) << "a paused frame moves nothing";
}

}  // namespace
}  // namespace vehicle::cameras
