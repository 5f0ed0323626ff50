#pragma once
#include "core/vehicles/camera_config.h"
#include "engine/camera/camera_state.h"
#include "engine/core/math.h"
#include "vehicle/cameras/vehicle_camera_modifiers.h"
#include "vehicle/gameplaycamera/vehicle_camera_data.h"

namespace engine {
class Transform;
}
namespace engine::camera {
class NoiseSettings;
}

namespace vehicle::gameplaycamera {

// What the camera is bound to: the player's car, its config for the angle and the angle.
struct VehicleCameraTarget {
  const engine::Transform* Target = nullptr;
  const core::vehicles::CameraConfig* Config = nullptr;
  const VehicleCameraData* Data = nullptr;
  // From a bind until the end of the next pass: the modifiers take their targets at once.
  bool IsFirstFrame = true;
};

// What the modifiers read of the car and of the frame.
struct CarReading {
  float speed = 0.0f;          // forward, m/s
  float verticalInput = 0.0f;  // throttle minus brake
  bool shifting = false;
  float shiftDuration = 0.0f;
  bool cameraRotationHeld = false;  // the player turns the camera by hand
  engine::Vector2 cameraRotationInput{0.0f};
  float deltaTime = 0.0f;
  double time = 0.0;  // game time
};

// Eased per component, as the float step (the same over a second at any frame rate).
[[nodiscard]] engine::Vector3 EasedStep(const engine::Vector3& current, const engine::Vector3& target, float rate,
                                        engine::tween::Ease ease, float deltaTime);
// Folded into [-360, 360], then held to [min, max].
[[nodiscard]] float ClampAngle(float angle, float min, float max);

// The look direction: pitch and yaw about the car, a few degrees more under the brake or the
// throttle, or turned by the player where the angle allows it.
class VehicleCameraRotationModifier {
 public:
  engine::Vector3 ComputeRotation(const CarReading& car, const VehicleCameraTarget& target);
  [[nodiscard]] static engine::Vector3 GetUpVector(const VehicleCameraData& data, const engine::Vector3& targetUp);
  [[nodiscard]] const engine::Vector3& Rotation() const { return _rotation; }

 private:
  engine::Vector3 ComputeAutoRotation(const VehicleCameraData& data, const core::vehicles::CameraConfig& config,
                                      float verticalInput, float deltaTime) const;
  engine::Vector3 ComputeInputRotation(const VehicleCameraData& data, const CarReading& car);
  // Whether a pointer is over an interface element of the world's event system, if it has one.
  [[nodiscard]] static bool IsPointerOverUI();
  engine::Vector3 _rotation{0.0f};  // x pitch, y yaw
  engine::Vector3 _lookDirection{0.0f};
  float _rotationSmoothing = 0.0f;
  bool _isFirstFrame = false;
};

// Where the camera stands: behind the car along the look direction, a little further back
// under the throttle, pushed along the car's length after a vertical crash.
class VehicleCameraPositionModifier {
 public:
  engine::Vector3 ComputeCrashOffset(bool hasValidCrash, bool isVertical, const VehicleCameraTarget& target,
                                     float deltaTime);
  engine::Vector3 ComputePosition(const CarReading& car, const VehicleCameraTarget& target,
                                  const engine::Vector3& lookDirection, const engine::Vector3& crashOffset);
  [[nodiscard]] float Distance() const { return _distance; }

 private:
  float ComputeDistance(const VehicleCameraTarget& target, const CarReading& car) const;
  bool _isFirstFrame = false;
  float _distance = 0.0f;
  engine::Vector3 _lastCollisionOffset{0.0f};
};

// Shakes with speed and after a crash, through the rig's noise profiles named by the config.
class VehicleCameraNoiseModifier {
 public:
  void ApplySpeedShake(engine::camera::CameraState& state, const CarReading& car, const VehicleCameraTarget& target);
  void ApplyCrashShake(engine::camera::CameraState& state, bool shakeActive, bool isVertical, const CarReading& car,
                       const VehicleCameraTarget& target);
  static void ApplyNoise(engine::camera::CameraState& state, const engine::camera::NoiseSettings& noise, float time,
                         float amplitude);
  // The speed shake's strength for a speed: full at min + max limit, off without a max limit.
  [[nodiscard]] static float SpeedShakeFactor(const core::vehicles::CameraConfig& config, float speed);
  [[nodiscard]] float CrashAmplitude() const { return _crash.Amplitude(); }

 private:
  float _noiseTime = 0.0f;
  vehicle::cameras::CrashShake _crash;
};

}  // namespace vehicle::gameplaycamera
