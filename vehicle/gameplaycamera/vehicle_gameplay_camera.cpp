/*
 * Drives the vehicle camera: it picks the car and the angle, gathers what the car and the input
 * report, and turns this into a camera state once per frame. Activation and cycling bind the
 * target, and passes are skipped until the target is complete. In the rig's body stage the camera
 * fills a reading and hands it to the controller, which runs the rotation, position, field of view
 * and shake steps in a fixed order. Collisions arrive by event between passes and only set flags
 * and times; the controller's next pass acts on them and lets them expire.
 */
#include "vehicle/gameplaycamera/vehicle_gameplay_camera.h"

#include "core/vehicles/vehicle_config.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "engine/vehiclekit/vehicle_input.h"
#include "vehicle/behaviours/vehicle_behaviour_controller.h"
#include "vehicle/behaviours/vehicle_crash_behaviour.h"
#include "vehicle/behaviours/vehicle_initializer_behaviour.h"
#include "vehicle/contracts/vehicle_contracts.h"

namespace vehicle::gameplaycamera {

using core::vehicles::VehicleCameraType;

namespace {
const core::vehicles::CameraConfig& FallbackConfig() {
  // Static, because the target keeps a pointer to it long after the call.
  static const core::vehicles::CameraConfig config;
  return config;
}
}  // namespace

// The target borrows what it points to, so data must stay at its address while bound; adding to or
// removing from the list it lives in can break that. A null initializer leaves Target null, and
// the callers then put in the car's own transform.
void Bind(VehicleCameraTarget& target, vehicle::behaviours::VehicleInitializerBehaviour* initializer,
          const VehicleCameraData& data) {
  target.Data = &data;
  target.Target = initializer ? initializer->GetTransform() : nullptr;
  target.Config = nullptr;
  core::vehicles::VehicleConfig* vehicleConfig = initializer ? initializer->GetVehicleConfig() : nullptr;
  if (vehicleConfig) target.Config = vehicleConfig->cameraConfigContainer.GetCameraConfig(data.cameraAngle);
  if (!target.Config) {
    engine::Debug::LogError(engine::LogTag{"VehicleGameplayCamera"},
                            "The car has no camera config for this angle; framing it with the default one");
    target.Config = &FallbackConfig();
  }
  // Makes the next pass jump to the new framing instead of swinging over from the old one.
  target.IsFirstFrame = true;
}

void VehicleCameraController::Process(engine::camera::CameraState& state, const CarReading& car,
                                      VehicleCameraTarget& target) {
  // The look direction comes first because the position is measured back along it.
  const engine::Vector3 look = _rotationModifier.ComputeRotation(car, target);
  const engine::Vector3 up = VehicleCameraRotationModifier::GetUpVector(*target.Data, target.Target->Up());
  const engine::Vector3 crashOffset =
      _positionModifier.ComputeCrashOffset(_hasValidCrash, _isLastCollisionVertical, target, car.deltaTime);
  state.rawPosition = _positionModifier.ComputePosition(car, target, look, crashOffset);
  // A zero look direction gives no orientation, so the one already in the state stays.
  if (glm::length(look) > 1e-5f) state.rawOrientation = engine::Quat::LookRotation(look, up);

  vehicle::cameras::FovBehaviour fov;
  fov.brakeFOVChangeRate = target.Data->brakeFOVChangeRate;
  fov.brakeFOVEase = target.Data->brakeFOVEase;
  fov.accelerationFOVChangeRate = target.Data->accelerationFOVChangeRate;
  fov.accelerationFOVEase = target.Data->accelerationFOVEase;
  fov.shiftingDelay = target.Data->shiftingDelay;
  fov.shiftingDurationOffset = target.Data->shiftingDurationOffset;
  vehicle::cameras::FovInput in;
  in.speed = car.speed;
  in.verticalInput = car.verticalInput;
  in.shifting = car.shifting;
  in.shiftDuration = car.shiftDuration;
  in.deltaTime = car.deltaTime;
  in.time = car.time;
  // Needs the first-frame flag as the modifiers above saw it, which is why the flag is cleared at
  // the very end.
  state.lens.fieldOfView = _fovModifier.ComputeFOV(*target.Config, fov, in, target.IsFirstFrame);

  _noiseModifier.ApplySpeedShake(state, car, target);
  _noiseModifier.ApplyCrashShake(state, _hasValidCrashForShake, _isLastCollisionVertical, car, target);
  // Checked after the effects are applied, so a crash shows in at least one pass even with a
  // duration of 0. With a duration of 0.5 and a hit at 10.0, the pass at 10.5 keeps the crash and
  // the first later one clears it. The push and the shake run on separate clocks.
  if (_hasValidCrash && car.time - _crashTime > target.Data->crashEffectDuration) _hasValidCrash = false;
  if (_hasValidCrashForShake && car.time - _crashShakeTime > target.Config->crashNoiseDuration)
    _hasValidCrashForShake = false;
  target.IsFirstFrame = false;
}

void VehicleCameraController::OnDynamicCollision(float angle, double time, const VehicleCameraTarget& target) {
  // Further hits during a push are dropped and do not prolong it. Without bound data there is no
  // angle range to judge by.
  if (_hasValidCrash || !target.Data) return;
  const engine::Vector2 range = target.Data->verticalCrashAngleRange;
  const bool vertical = range.x <= angle && angle <= range.y;
  // A running shake is not restarted by a new push. With a push of 0.2 s and a shake of 1 s, hits
  // at 10.0 and 10.5 give two pushes, but the shake still ends just after 11.0.
  if (!_hasValidCrashForShake) {
    _hasValidCrashForShake = true;
    _crashShakeTime = time;
  }
  _isLastCollisionVertical = vertical;
  _hasValidCrash = true;
  _crashTime = time;
}

VehicleGameplayCamera::VehicleGameplayCamera() {
  for (const VehicleCameraType* angle : {&VehicleCameraType::HighFOVCamera, &VehicleCameraType::CloseCamera,
                                         &VehicleCameraType::CockpitCamera, &VehicleCameraType::HoodCamera}) {
    // Each angle starts from the struct's defaults, and only the key differs.
    VehicleCameraData data;
    data.cameraAngle = *angle;
    vehicleCameras.push_back(data);
  }
}

void VehicleGameplayCamera::Inject(engine::di::IObjectResolver& resolver) {
  InjectableGameCamera::Inject(resolver);
  // A service set earlier through SetVehicleService is kept when the resolver has none.
  if (auto vehicles = resolver.TryResolve<vehicle::contracts::IVehicleService>()) _vehicleService = std::move(vehicles);
}

engine::vehiclekit::VehicleController* VehicleGameplayCamera::LocalVehicle() const {
  return _vehicleService ? _vehicleService->GetActiveLocalVehicle() : nullptr;
}

// Null at any link of the chain gives null, which Bind accepts.
vehicle::behaviours::VehicleInitializerBehaviour* VehicleGameplayCamera::InitializerOf(
    engine::vehiclekit::VehicleController* car) const {
  if (!car) return nullptr;
  auto* controller = car->GetComponent<vehicle::behaviours::VehicleBehaviourController>();
  return controller ? controller->GetBehaviour<vehicle::behaviours::VehicleInitializerBehaviour>() : nullptr;
}

void VehicleGameplayCamera::OnActivated() {
  if (vehicleCameras.empty()) return;
  if (_cameraService) _cameraService->SetVehicleCameraAngle(vehicleCameras[0].cameraAngle);
  engine::vehiclekit::VehicleController* car = LocalVehicle();
  // Without a car the camera still becomes active and subscribes, but the target stays as it was;
  // if that is unbound, passes do nothing until a later activation or cycle finds a car.
  if (car) {
    Bind(_target, InitializerOf(car), vehicleCameras[0]);
    // Framed from the car itself even when it has no initializer.
    if (!_target.Target) _target.Target = car->GetTransform();
  }
  _isActive = true;
  // The handler captures this object, so the subscription must not outlive it; both Unregister and
  // OnDestroyed drop it.
  _collisionSub = vehicle::behaviours::VehicleCrashBehaviour::OnDynamicCollision.SubscribeScoped(
      [this](const vehicle::behaviours::VehicleCollisionData& collision) { OnDynamicCollision(collision); });
}

void VehicleGameplayCamera::Unregister() {
  InjectableGameCamera::Unregister();
  _collisionSub.Reset();
}

void VehicleGameplayCamera::OnDestroyed() {
  _collisionSub.Reset();
  InjectableGameCamera::OnDestroyed();
}

void VehicleGameplayCamera::CycleCameraAngle() {
  if (vehicleCameras.empty()) return;
  std::size_t next = 0;
  // The current angle is found by address, since the target points into this list. With four
  // angles, index 0 leads to 1 and 3 back to 0; an unbound target starts at 0.
  for (std::size_t i = 0; i < vehicleCameras.size(); ++i)
    if (&vehicleCameras[i] == _target.Data) next = i + 1 < vehicleCameras.size() ? i + 1 : 0;
  engine::vehiclekit::VehicleController* car = LocalVehicle();
  // Returns before anything changes, so the service's angle and the bound one stay in step.
  if (!car) return;
  Bind(_target, InitializerOf(car), vehicleCameras[next]);
  if (!_target.Target) _target.Target = car->GetTransform();
  if (_cameraService) _cameraService->SetVehicleCameraAngle(vehicleCameras[next].cameraAngle);
}

void VehicleGameplayCamera::OnDynamicCollision(const vehicle::behaviours::VehicleCollisionData& collision) {
  float angle = collision.Angle;
  if (engine::vehiclekit::VehicleController* car = LocalVehicle())
    if (auto* controller = car->GetComponent<vehicle::behaviours::VehicleBehaviourController>())
      if (auto* crash = controller->GetBehaviour<vehicle::behaviours::VehicleCrashBehaviour>())
        angle = crash->LatestCollision.Angle;
  // Takes the same clock as the reading's time, because Process subtracts one from the other.
  _controller.OnDynamicCollision(angle, engine::Time::TimeAsDouble(), _target);
}

void VehicleGameplayCamera::Update() {
  if (!engine::vehiclekit::VehicleInputProvider::Providers().empty() &&
      engine::vehiclekit::VehicleInputProvider::AnyChangeCameraInput())
    CycleCameraAngle();
}

void VehicleGameplayCamera::PostPipelineStageCallback(engine::camera::VirtualCamera& vcam,
                                                      engine::camera::PipelineStage stage,
                                                      engine::camera::CameraState& state, float deltaTime) {
  (void)vcam, (void)deltaTime;
  // One stage only, because every pass moves the eased values on; running in several stages would
  // ease several times per frame.
  if (stage != engine::camera::PipelineStage::Body || !_isActive) return;
  engine::vehiclekit::VehicleController* car = LocalVehicle();
  const float dt = engine::Time::DeltaTime();
  // At zero delta time, as in a pause, the state is left untouched and a pending first frame waits
  // for the next real pass.
  if (!car || !(dt > 0) || !_target.Target || !_target.Config || !_target.Data) return;
  CarReading reading;
  reading.speed = car->ForwardSpeed();
  reading.verticalInput = car->Input().VerticalInput();
  reading.shifting = car->Transmission().IsShifting();
  reading.shiftDuration = car->Transmission().ShiftDuration();
  reading.cameraRotationHeld = engine::vehiclekit::VehicleInputProvider::AnyCameraRotationModifier();
  // Inputs of all providers add up: two that each report 0.5 turn the camera like one that reports
  // 1.
  for (engine::vehiclekit::VehicleInputProvider* provider : engine::vehiclekit::VehicleInputProvider::Providers())
    reading.cameraRotationInput += provider->GetCameraRotationInput();
  reading.deltaTime = dt;
  reading.time = engine::Time::TimeAsDouble();
  _controller.Process(state, reading, _target);
}

}  // namespace vehicle::gameplaycamera
