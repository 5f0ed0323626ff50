/*
 * Computes the parts of a follow camera: look direction, distance and position, the push of a
 * crash and the noise shakes. The look direction and the crash offset feed the position, so they
 * are computed first in a pass, and the shakes then add to the corrections in the camera state.
 * Rotation, distance and crash offset are kept between calls as the start of the next eased step,
 * so a second call in the same frame would move them twice. The first frame after a bind skips the
 * easing of rotation and distance.
 */
#include "vehicle/gameplaycamera/vehicle_camera_modifiers.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/camera/noise_settings.h"
#include "engine/core/transform.h"
#include "engine/ui/event_system.h"

namespace vehicle::gameplaycamera {

using vehicle::cameras::EasedStep;

engine::Vector3 EasedStep(const engine::Vector3& current, const engine::Vector3& target, float rate,
                          engine::tween::Ease ease, float deltaTime) {
  // The using-declaration above puts the float overload next to this one; without it, lookup would
  // stop at the vector overload and these calls would not resolve.
  return {EasedStep(current.x, target.x, rate, ease, deltaTime), EasedStep(current.y, target.y, rate, ease, deltaTime),
          EasedStep(current.z, target.z, rate, ease, deltaTime)};
}

float ClampAngle(float angle, float min, float max) {
  while (angle < -360.0f) angle += 360.0f;
  while (angle > 360.0f) angle -= 360.0f;
  // The bounds may come in either order, since std::clamp needs the lower one first. With bounds
  // -20 and 60, an angle of 400 folds to 40 and stays there, while 350 is already within one turn
  // and is held to 60.
  return std::clamp(angle, std::min(min, max), std::max(min, max));
}

engine::Vector3 VehicleCameraRotationModifier::ComputeRotation(const CarReading& car,
                                                               const VehicleCameraTarget& target) {
  const VehicleCameraData& data = *target.Data;
  // Set before the branch below, because ComputeInputRotation replaces it with the smoothing for
  // player input.
  _rotationSmoothing = data.rotationSmoothing;
  _isFirstFrame = target.IsFirstFrame;
  const bool playerControl = !IsPointerOverUI() && data.allowInput && car.cameraRotationHeld;
  _rotation = playerControl ? ComputeInputRotation(data, car)
                            : ComputeAutoRotation(data, *target.Config, car.verticalInput, car.deltaTime);
  const engine::Vector3 forward = target.Target->Forward();
  // The right-hand factor acts first: pitch about the car's right axis, then yaw about its up
  // axis. In the other order a yaw of 90 degrees would lay the direction along the right axis, and
  // the pitch would no longer tilt it.
  const engine::Quaternion turn = engine::Quat::AngleAxis(_rotation.y, target.Target->Up()) *
                                  engine::Quat::AngleAxis(_rotation.x, target.Target->Right());
  engine::Vector3 direction = turn * forward;
  if (!_isFirstFrame) {
    // Eased towards the unit target direction by the share of a frame of this length, so the
    // camera swings the same over a second at 30 and at 120 frames a second.
    direction = EasedStep(_lookDirection, direction, _rotationSmoothing, engine::tween::Ease::OutSine, car.deltaTime);
    // A point between two unit vectors is shorter than 1, and ComputePosition multiplies the
    // direction by the distance, so the length is restored. Between opposite directions it can
    // come close to zero; the result is then a zero vector, which Process checks for before it
    // turns the camera.
    const float length = glm::length(direction);
    direction = length > 1e-5f ? direction / length : engine::Vector3(0.0f);
  }
  _lookDirection = direction;
  return direction;
}

engine::Vector3 VehicleCameraRotationModifier::ComputeAutoRotation(const VehicleCameraData& data,
                                                                   const core::vehicles::CameraConfig& config,
                                                                   float verticalInput, float deltaTime) const {
  const engine::Vector2 base = config.baseRotationPitchYaw;
  // Starts at the base angles, since the stored rotation may belong to the previous camera angle.
  if (_isFirstFrame) return {base.x, base.y, 0.0f};
  // The config's brake and throttle angles are offsets from the base: base pitch 10 with a brake
  // pitch of 3 gives a goal of 13. With no input the goal is the base again, approached at the
  // restore rate.
  if (verticalInput < 0)
    return EasedStep(_rotation, {base.x + config.brakeRotation.x, base.y + config.brakeRotation.y, 0.0f},
                     data.brakeRotationChangeRate, data.brakeRotationEase, deltaTime);
  if (verticalInput > 0)
    return EasedStep(_rotation, {base.x + config.accelerationRotation.x, base.y + config.accelerationRotation.y, 0.0f},
                     data.accelerationRotationChangeRate, data.accelerationRotationEase, deltaTime);
  return EasedStep(_rotation, {base.x, base.y, 0.0f}, data.rotationRestoreRate, engine::tween::Ease::Linear, deltaTime);
}

engine::Vector3 VehicleCameraRotationModifier::ComputeInputRotation(const VehicleCameraData& data,
                                                                    const CarReading& car) {
  _rotationSmoothing = data.inputRotationSmoothing;
  // Starts from the stored rotation, so the player takes over where the automatic one stood.
  // Upward input lowers the pitch: from 10, an input of 4 at sensitivity 0.5 gives 8, then the
  // bounds apply.
  const float pitch = ClampAngle(_rotation.x - car.cameraRotationInput.y * data.rotationSensitivity.y,
                                 data.verticalMinAngle, data.verticalMaxAngle);
  const float yaw = _rotation.y + car.cameraRotationInput.x * data.rotationSensitivity.x;
  return {pitch, yaw, 0.0f};
}

bool VehicleCameraRotationModifier::IsPointerOverUI() {
  // A finger on a button or a panel works that control; it must not swing the camera as well.
  const engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
  return events != nullptr && events->IsPointerOverGameObject();
}

engine::Vector3 VehicleCameraRotationModifier::GetUpVector(const VehicleCameraData& data,
                                                           const engine::Vector3& targetUp) {
  // Following the car's up rolls the camera with it on a slope; the fixed axis keeps the horizon
  // level.
  return data.alwaysFollowTargetUp ? targetUp : engine::Vector3(0, 1, 0);
}

engine::Vector3 VehicleCameraPositionModifier::ComputeCrashOffset(bool hasValidCrash, bool isVertical,
                                                                  const VehicleCameraTarget& target, float deltaTime) {
  const VehicleCameraData& data = *target.Data;
  engine::Vector3 offset;
  // A crash that is over or not vertical takes the other branch, which eases from the last offset
  // back to zero. This has to run in passes without a crash too, or the camera would stay
  // displaced.
  if (hasValidCrash && isVertical)
    offset = EasedStep(_lastCollisionOffset, target.Target->Forward() * target.Config->verticalCrashMultiplier,
                       data.verticalCrashChangeRate, data.verticalCrashEase, deltaTime);
  else
    offset =
        EasedStep(_lastCollisionOffset, engine::Vector3(0.0f), data.crashRestoreRate, data.crashRestoreEase, deltaTime);
  _lastCollisionOffset = offset;
  return offset;
}

engine::Vector3 VehicleCameraPositionModifier::ComputePosition(const CarReading& car, const VehicleCameraTarget& target,
                                                               const engine::Vector3& lookDirection,
                                                               const engine::Vector3& crashOffset) {
  // Stored before ComputeDistance runs, which reads it to decide whether to ease.
  _isFirstFrame = target.IsFirstFrame;
  _distance = ComputeDistance(target, car);
  // The config's offset is in the car's axes and turns with it; the crash offset is already in
  // world axes. For an unrotated car at the origin, offset (0, 2, 0), look (0, 0, 1), distance 6
  // and no crash, the camera stands at (0, 2, -6).
  return target.Target->Position() + target.Target->Rotation() * target.Config->targetPositionOffset -
         lookDirection * _distance + crashOffset;
}

float VehicleCameraPositionModifier::ComputeDistance(const VehicleCameraTarget& target, const CarReading& car) const {
  const core::vehicles::CameraConfig& config = *target.Config;
  if (_isFirstFrame) return config.distance;
  float goal = config.distance;
  // The speed condition keeps the camera from drawing back while the car is held on the throttle
  // at 2 m/s or less. Distance 6 with an increase of 1 gives a goal of 7, and 6 again once either
  // condition fails.
  if (car.verticalInput > 0 && car.speed > 2.0f) goal += config.accelerationDistanceIncrease;
  return EasedStep(_distance, goal, target.Data->accelerationDistanceChangeRate, target.Data->accelerationDistanceEase,
                   car.deltaTime);
}

namespace {
const engine::camera::NoiseSettings* FindNoise(const std::string& key) {
  // An empty key means no shake. The cast also gives null for an asset of another type, and both
  // callers then leave the state as it is.
  if (key.empty()) return nullptr;
  return dynamic_cast<const engine::camera::NoiseSettings*>(engine::assets::Resources::TryLoad(key));
}
}  // namespace

float VehicleCameraNoiseModifier::SpeedShakeFactor(const core::vehicles::CameraConfig& config, float speed) {
  if (config.maxShakeSpeedLimit <= 0) return 0.0f;
  // With a min limit of 10 and a max limit of 40, speed 30 gives (30 - 10) / 40 = 0.5. Speeds up
  // to 10 give 0 and speeds from 50 give 1.
  return std::clamp((speed - config.minShakeSpeedLimit) / config.maxShakeSpeedLimit, 0.0f, 1.0f);
}

void VehicleCameraNoiseModifier::ApplySpeedShake(engine::camera::CameraState& state, const CarReading& car,
                                                 const VehicleCameraTarget& target) {
  const core::vehicles::CameraConfig& config = *target.Config;
  if (config.maxShakeSpeedLimit <= 0) return;
  const engine::camera::NoiseSettings* noise = FindNoise(config.noiseAsset);
  if (!noise) return;
  // Summed up frame by frame instead of taken as clock time times frequency, so a bind to a config
  // with another frequency goes on from the same point of the noise. It also advances while the
  // factor is 0.
  _noiseTime += car.deltaTime * config.shakeFrequency;
  ApplyNoise(state, *noise, _noiseTime, config.maxShakeAmplitude * SpeedShakeFactor(config, car.speed));
}

void VehicleCameraNoiseModifier::ApplyCrashShake(engine::camera::CameraState& state, bool shakeActive, bool isVertical,
                                                 const CarReading& car, const VehicleCameraTarget& target) {
  const core::vehicles::CameraConfig& config = *target.Config;
  const engine::camera::NoiseSettings* noise = FindNoise(config.crashNoiseAsset);
  // Without a profile the crash shake does not step either, so its amplitude stays where it was.
  if (!noise) return;
  // The shake's strength and time move first; the noise is then drawn at the new values.
  _crash.Step(config, shakeActive, isVertical, car.deltaTime);
  ApplyNoise(state, *noise, _crash.NoiseTime(), _crash.Amplitude());
}

void VehicleCameraNoiseModifier::ApplyNoise(engine::camera::CameraState& state,
                                            const engine::camera::NoiseSettings& noise, float time, float amplitude) {
  const engine::Vector3 p = noise.GetCombinedPositionNoise(time);
  // The position noise is turned from the camera's axes into world axes before it is added. This
  // reads the orientation before the lines below change its correction, so a shake's own rotation
  // does not bend its own offset.
  state.positionCorrection += (state.CorrectedOrientation() * p) * amplitude;
  const engine::Vector3 o = noise.GetCombinedOrientationNoise(time);
  // Multiplied on the right, so the noise turns the camera about its own axes and builds on
  // corrections already there, such as those of the speed shake when the crash shake follows.
  state.orientationCorrection = state.orientationCorrection * engine::Quat::Euler(o * amplitude);
}

}  // namespace vehicle::gameplaycamera
