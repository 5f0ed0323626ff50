#pragma once
#include "core/vehicles/camera_config.h"
#include "engine/tween/ease.h"

namespace vehicle::cameras {

// current + (target - current) x E(rate), where E(rate) is the share of the gap a step closes
// in one frame of 1/60 s; over a longer or shorter frame the step closes what that many 60 Hz
// frames would, so the camera changes the same over a second at any frame rate.
[[nodiscard]] float EasedStep(float current, float target, float rate, engine::tween::Ease ease, float deltaTime);

// The angle's field-of-view behaviour (the rest of the angle's data is the gameplay camera's).
struct FovBehaviour {
  float brakeFOVChangeRate = 1.0f;
  engine::tween::Ease brakeFOVEase = engine::tween::Ease::Linear;
  float accelerationFOVChangeRate = 0.4f;
  engine::tween::Ease accelerationFOVEase = engine::tween::Ease::Linear;
  float shiftingDelay = 1.2f;
  float shiftingDurationOffset = 0.0f;
};

// What the field of view reads of the car this frame.
struct FovInput {
  float speed = 0.0f;  // metres per second, forward
  float verticalInput = 0.0f;
  bool shifting = false;
  float shiftDuration = 0.0f;
  float deltaTime = 0.0f;
  double time = 0.0;  // game time
};

// The gameplay camera's field of view: narrower under the brake, wider with speed up to maxFOV
// at maxFOVSpeedLimit (and no wider beyond it, nor narrower than baseFOV rolling backwards), a
// short dip while the gearbox shifts under throttle.
class VehicleCameraFOVModifier {
 public:
  float ComputeFOV(const core::vehicles::CameraConfig& config, const FovBehaviour& data, const FovInput& in,
                   bool firstFrame);
  [[nodiscard]] float LastFOV() const { return _lastFOV; }

 private:
  float DriveFOV(const core::vehicles::CameraConfig& config, const FovBehaviour& data, const FovInput& in,
                 bool firstFrame);
  bool _hasShift = false;
  float _lastFOV = 0.0f;
  float _currentShiftTime = 0.0f;
  double _lastBrakeTime = 0.0;
};

// The crash shake's strength: eased up while a vertical crash shakes the camera, then fading by
// 5.8 % of itself per 1/60 s (the same over a second at any frame rate); the noise time runs
// backwards while it fades and starts over once the shake is gone.
class CrashShake {
 public:
  void Step(const core::vehicles::CameraConfig& config, bool shakeActive, bool isVertical, float deltaTime);
  [[nodiscard]] float Amplitude() const { return _crashAmp; }
  [[nodiscard]] float NoiseTime() const { return _crashNoiseTime; }

 private:
  float _crashAmp = 0.0f;
  float _crashNoiseTime = 0.0f;
};

}  // namespace vehicle::cameras
