/*
 * Merges the input of the current world's enabled providers into one set of driving values.
 * Providers join a per-world list when enabled and leave it when disabled or destroyed; Poll asks
 * each of them and writes the combined result through the handler's setters. A camera change
 * pressed from code waits as a flag until it is asked for.
 */
#include "engine/vehiclekit/vehicle_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace engine::vehiclekit {
namespace {
// The enabled providers of one world, in the order they were enabled.
struct ProviderList {
  std::vector<VehicleInputProvider*> providers;
};

struct CameraButtonPresses {
  bool pending = false;
};

std::vector<VehicleInputProvider*>& Registry() { return World::Current().GetExtension<ProviderList>().providers; }
}  // namespace

VehicleInputProvider::~VehicleInputProvider() {
  if (!World::HasCurrent()) return;
  if (auto* list = World::Current().FindExtension<ProviderList>()) std::erase(list->providers, this);
}

void VehicleInputProvider::OnEnable() {
  Component::OnEnable();
  auto& list = Registry();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void VehicleInputProvider::OnDisable() {
  if (auto* list = World::Current().FindExtension<ProviderList>()) std::erase(list->providers, this);
  Component::OnDisable();
}

const std::vector<VehicleInputProvider*>& VehicleInputProvider::Providers() { return Registry(); }

void VehicleInputProvider::PressChangeCamera() { World::Current().GetExtension<CameraButtonPresses>().pending = true; }

bool VehicleInputProvider::AnyChangeCameraInput() {
  // Reading a pending press clears it, so only the first caller sees it.
  if (auto* presses = World::Current().FindExtension<CameraButtonPresses>(); presses && presses->pending) {
    presses->pending = false;
    return true;
  }
  for (auto* p : Registry())
    if (p->GetChangeCameraInput()) return true;
  return false;
}

bool VehicleInputProvider::AnyCameraRotationModifier() {
  for (auto* p : Registry())
    if (p->GetCameraRotationModifier()) return true;
  return false;
}

float MobileVehicleInputProvider::GetThrottleInput() { return ButtonValue(throttleButton); }
float MobileVehicleInputProvider::GetBrakeInput() { return ButtonValue(brakeButton); }

float MobileVehicleInputProvider::GetSteeringInput() {
  if (steeringInputType == SteeringInputType::Accelerometer) {
    const float tilt = _accelerometer.x * GetAccelerometerSensitivity();
    // The dead zone applies after the sensitivity: a reading of 0.03 at sensitivity 2 is 0.06,
    // which a dead zone of 0.1 turns into 0.
    if (std::fabs(tilt) < GetAccelerometerDeadZone()) return 0.0f;
    return Mathf::Clamp(tilt, -1.0f, 1.0f);
  }
  // Holding both buttons fully cancels out to 0.
  return ButtonValue(steerRightButton) - ButtonValue(steerLeftButton);
}

void VehicleInputHandler::SetVerticalInput(float v) {
  // One axis drives both pedals, never together: -0.4 gives throttle 0 and brake 0.4, and 0
  // releases both.
  v = Mathf::Clamp(v, -1.0f, 1.0f);
  if (v > 0) {
    _throttle = v;
    _brake = 0;
  } else {
    _throttle = 0;
    _brake = -v;
  }
}

void VehicleInputHandler::Poll() {
  // Camera values last for one poll and are cleared even when automatic input is off; the pedals
  // and steering then keep what code set.
  _changeCamera = false;
  _cameraRotation = Vector2(0);
  if (!_autoSetInput) return;
  float throttle = 0, brake = 0, steering = 0, handbrake = 0;
  for (VehicleInputProvider* p : VehicleInputProvider::Providers()) {
    throttle = std::max(throttle, p->GetThrottleInput());
    brake = std::max(brake, p->GetBrakeInput());
    const float s = p->GetSteeringInput();
    // Steering is signed, so the larger magnitude wins: -0.7 beats 0.5. A tie keeps the provider
    // enabled earlier.
    if (std::fabs(s) > std::fabs(steering)) steering = s;
    handbrake = std::max(handbrake, p->GetHandbrakeInput());
    _changeCamera = _changeCamera || p->GetChangeCameraInput();
    _cameraRotation += p->GetCameraRotationInput();
  }
  SetThrottle(throttle);
  SetBrake(brake);
  SetSteering(steering);
  SetHandbrake(handbrake);
}

}  // namespace engine::vehiclekit
