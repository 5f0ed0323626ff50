/*
 * Computes the gameplay camera's field of view and the strength of its crash shake, one step per
 * frame. Both ease from the value kept from the previous step, so each camera needs its own
 * instance and one call per frame; a first frame skips the easing because there is no earlier
 * value to start from.
 */
#include "vehicle/cameras/vehicle_camera_modifiers.h"

#include <algorithm>
#include <cmath>

namespace vehicle::cameras {

float EasedStep(float current, float target, float rate, engine::tween::Ease ease, float deltaTime) {
  // The outer clamp matters for eases that overshoot: above 1 the base of pow would be negative,
  // which gives NaN for a fractional frame count.
  const float perFrame = std::clamp(engine::tween::Evaluate(ease, std::clamp(rate, 0.0f, 1.0f)), 0.0f, 1.0f);
  const float frames = std::max(deltaTime, 0.0f) * 60.0f;
  // At a share of 0.4 per frame, 1/30 s closes 1 - 0.6 x 0.6 = 0.64 of the gap. A full share is
  // handled apart, since pow(0, 0) is 1 and a zero-length frame would not move.
  const float share = perFrame >= 1.0f ? 1.0f : 1.0f - std::pow(1.0f - perFrame, frames);
  return current + (target - current) * share;
}

float VehicleCameraFOVModifier::ComputeFOV(const core::vehicles::CameraConfig& config, const FovBehaviour& data,
                                           const FovInput& in, bool firstFrame) {
  float fov;
  if (in.verticalInput < 0)
    fov = firstFrame ? config.brakeFOV
                     : EasedStep(_lastFOV, config.brakeFOV, data.brakeFOVChangeRate, data.brakeFOVEase, in.deltaTime);
  else fov = DriveFOV(config, data, in, firstFrame);
  _lastFOV = fov;
  return fov;
}

float VehicleCameraFOVModifier::DriveFOV(const core::vehicles::CameraConfig& config, const FovBehaviour& data,
                                         const FovInput& in, bool firstFrame) {
  // Held to [baseFOV, maxFOV]: past the speed limit the view stays at its widest, rolling
  // backwards at its base.
  const float share = config.maxFOVSpeedLimit > 0 ? std::clamp(in.speed / config.maxFOVSpeedLimit, 0.0f, 1.0f) : 1.0f;
  float fov = config.baseFOV + share * (config.maxFOV - config.baseFOV);
  // _lastBrakeTime is set when a dip ends, so shiftingDelay is the pause between two dips.
  // Releasing the throttle halts a dip's timer, and the dip goes on when throttle returns.
  const bool startShift = in.shifting && in.time - _lastBrakeTime > data.shiftingDelay && _currentShiftTime <= 0;
  if ((startShift || _hasShift) && in.verticalInput > 0) {
    _hasShift = true;
    _currentShiftTime += in.deltaTime;
    fov -= config.shiftingFOVDecrease;
    if (_currentShiftTime >= in.shiftDuration + data.shiftingDurationOffset) {
      _hasShift = false;
      _currentShiftTime = 0;
      _lastBrakeTime = in.time;
    }
  }
  if (firstFrame) return fov;
  return EasedStep(_lastFOV, fov, data.accelerationFOVChangeRate, data.accelerationFOVEase, in.deltaTime);
}

void CrashShake::Step(const core::vehicles::CameraConfig& config, bool shakeActive, bool isVertical, float deltaTime) {
  if (config.crashNoiseAsset.empty()) return;
  if (shakeActive && isVertical) {
    _crashNoiseTime += deltaTime;
    _crashAmp =
        EasedStep(_crashAmp, config.crashShakeAmp, config.crashShakeRate, engine::tween::Ease::OutQuad, deltaTime);
    return;
  }
  _crashAmp *= std::pow(1.0f - 0.058f, std::max(deltaTime, 0.0f) * 60.0f);
  if (_crashAmp <= 0.001f) _crashNoiseTime = 0;
  else _crashNoiseTime -= deltaTime;
}

}  // namespace vehicle::cameras
