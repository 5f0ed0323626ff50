/*
 * Gathers the tuning of one camera angle in a plain struct that a visitor can fill field by field.
 * The camera code reads it through a const pointer in each pass and eases its own state with these
 * rates. A change rate goes with the ease named after it, while the goals of the movement come
 * from the car's config.
 */
#pragma once
#include "core/vehicles/vehicle_camera_type.h"
#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace vehicle::gameplaycamera {

// How one camera angle behaves (rates are the share of the gap an eased step closes in a
// 1/60 s frame; times in seconds; angles in degrees). The per-car numbers are its CameraConfig.
struct VehicleCameraData {
  // Also the key by which the car's config for this angle is looked up, so it must be set before
  // the struct is bound.
  core::vehicles::VehicleCameraType cameraAngle;
  // A second stage of easing: the rotation rates below move pitch and yaw, then this one moves the
  // look direction towards the result.
  float rotationSmoothing = 0.2f;
  float rotationRestoreRate = 0.2f;
  bool alwaysFollowTargetUp = true;
  float brakeRotationChangeRate = 0.4f;
  engine::tween::Ease brakeRotationEase = engine::tween::Ease::Linear;
  float accelerationRotationChangeRate = 0.8f;
  engine::tween::Ease accelerationRotationEase = engine::tween::Ease::Linear;
  float accelerationDistanceChangeRate = 0.5f;
  engine::tween::Ease accelerationDistanceEase = engine::tween::Ease::Linear;
  // Both ends count as vertical: with the defaults, hits at 45 and 145 degrees push the camera and
  // one at 30 does not.
  engine::Vector2 verticalCrashAngleRange{45.0f, 145.0f};
  float crashEffectDuration = 0.0f;
  float verticalCrashChangeRate = 1.0f;
  engine::tween::Ease verticalCrashEase = engine::tween::Ease::Unset;
  float crashRestoreRate = 1.0f;
  engine::tween::Ease crashRestoreEase = engine::tween::Ease::Unset;
  float shiftingDurationOffset = 0.0f;
  float shiftingDelay = 1.2f;
  float brakeFOVChangeRate = 1.0f;
  engine::tween::Ease brakeFOVEase = engine::tween::Ease::Linear;
  float accelerationFOVChangeRate = 0.4f;
  engine::tween::Ease accelerationFOVEase = engine::tween::Ease::Linear;
  bool allowInput = false;
  engine::Vector2 rotationSensitivity{0.0f, 0.0f};  // x yaw, y pitch
  // Bounds for the pitch under player control; the yaw has none. Equal bounds fix the pitch at
  // that value.
  float verticalMinAngle = 0.0f;
  float verticalMaxAngle = 0.0f;
  // Takes the place of rotationSmoothing while the player turns the camera.
  float inputRotationSmoothing = 0.0f;

  template <class V>
  void VisitFields(V& v) {
    // The visitor gets each field itself, not a copy, so it can write as well as read; a field
    // left out here is out of its reach.
    v("cameraAngle", cameraAngle);
    v("rotationSmoothing", rotationSmoothing);
    v("rotationRestoreRate", rotationRestoreRate);
    v("alwaysFollowTargetUp", alwaysFollowTargetUp);
    v("brakeRotationChangeRate", brakeRotationChangeRate);
    v("brakeRotationEase", brakeRotationEase);
    v("accelerationRotationChangeRate", accelerationRotationChangeRate);
    v("accelerationRotationEase", accelerationRotationEase);
    v("accelerationDistanceChangeRate", accelerationDistanceChangeRate);
    v("accelerationDistanceEase", accelerationDistanceEase);
    v("verticalCrashAngleRange", verticalCrashAngleRange);
    v("crashEffectDuration", crashEffectDuration);
    v("verticalCrashChangeRate", verticalCrashChangeRate);
    v("verticalCrashEase", verticalCrashEase);
    v("crashRestoreRate", crashRestoreRate);
    v("crashRestoreEase", crashRestoreEase);
    v("shiftingDurationOffset", shiftingDurationOffset);
    v("shiftingDelay", shiftingDelay);
    v("brakeFOVChangeRate", brakeFOVChangeRate);
    v("brakeFOVEase", brakeFOVEase);
    v("accelerationFOVChangeRate", accelerationFOVChangeRate);
    v("accelerationFOVEase", accelerationFOVEase);
    v("allowInput", allowInput);
    v("rotationSensitivity", rotationSensitivity);
    v("verticalMinAngle", verticalMinAngle);
    v("verticalMaxAngle", verticalMaxAngle);
    v("inputRotationSmoothing", inputRotationSmoothing);
  }
};

}  // namespace vehicle::gameplaycamera
