/*
 * Keeps a virtual camera attached to the local player's car and derives its field of view from the
 * car's speed, input and gear shifts. LateUpdate looks the car up afresh and calls Bind when the
 * camera follows another transform, whether or not the view is active. The field of view is
 * computed only once OnActivated has set _isActive. Bind marks the next computation as a first
 * frame, so the modifier is told when the car has changed.
 */
#include "vehicle/cameras/vehicle_follow_camera.h"

#include "engine/camera/virtual_camera.h"
#include "engine/core/time.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "vehicle/contracts/vehicle_contracts.h"

namespace vehicle::cameras {

void VehicleFollowCamera::Inject(engine::di::IObjectResolver& resolver) {
  InjectableGameCamera::Inject(resolver);
  // Without a registered service the earlier pointer stays, possibly null, so Bind and LateUpdate
  // both test it.
  if (auto vehicles = resolver.TryResolve<vehicle::contracts::IVehicleService>()) _vehicles = std::move(vehicles);
}

void VehicleFollowCamera::OnActivated() {
  _isActive = true;
  Bind();
}

void VehicleFollowCamera::LateUpdate() {
  // Behind the car even before the race switches to it, so the start shot blends in from the car
  // and not from wherever the level put this camera.
  engine::camera::VirtualCamera* vcam = GetVirtualCamera();
  engine::vehiclekit::VehicleController* car = _vehicles ? _vehicles->GetActiveLocalVehicle() : nullptr;
  if (vcam && car && vcam->Follow() != car->GetTransform()) Bind();
  // Written as a negated comparison so that a NaN step is turned away along with zero and negative
  // ones.
  if (!_isActive || !vcam || !car || !(engine::Time::DeltaTime() > 0)) return;
  FovInput in;
  in.speed = car->ForwardSpeed();
  in.verticalInput = car->Input().VerticalInput();
  in.shifting = car->Transmission().IsShifting();
  in.shiftDuration = car->Transmission().ShiftDuration();
  in.deltaTime = engine::Time::DeltaTime();
  in.time = engine::Time::TimeAsDouble();
  vcam->Lens().fieldOfView = _fov.ComputeFOV(fovConfig, fovBehaviour, in, _fovFirstFrame);
  _fovFirstFrame = false;
}

void VehicleFollowCamera::Bind() {
  engine::camera::VirtualCamera* vcam = GetVirtualCamera();
  engine::vehiclekit::VehicleController* car = _vehicles ? _vehicles->GetActiveLocalVehicle() : nullptr;
  if (!vcam || !car) return;
  vcam->SetBody(engine::camera::BodyMode::Follow);
  vcam->SetAim(engine::camera::AimMode::LookAt);
  vcam->SetFollow(car->GetTransform());
  vcam->SetLookAt(car->GetTransform());
  vcam->SetFollowOffset(followOffset);
  vcam->SetLookAtOffset(lookAtOffset);
  _fovFirstFrame = true;
}

}  // namespace vehicle::cameras
