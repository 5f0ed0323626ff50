#include "engine/vehiclekit/vehicle_modules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/vehiclekit/vehicle_controller.h"

namespace engine::vehiclekit {

float EngineModule::TorqueAt(float rpm) const {
  if (_revLimiterRpm <= 0) return 0;
  // Power rises to its maximum at the limiter (p = 2x - x^2), so torque falls off linearly.
  const float x = Mathf::Clamp01(rpm / _revLimiterRpm);
  const float omegaAtLimiter = _revLimiterRpm * 2.0f * Mathf::PI / 60.0f;
  return _maxPower * 1000.0f / omegaAtLimiter * (2.0f - x);
}

void TransmissionModule::SetGear(int gear) {
  _gear = std::clamp(gear, -_reverseCount, ForwardGearCount());
  _targetGear = _gear;
  _shifting = false;
  _shiftTimer = 0;
}

void TransmissionModule::ShiftTo(int gear) {
  gear = std::clamp(gear, -_reverseCount, ForwardGearCount());
  if (gear == _gear && !_shifting) return;
  if (_shiftDuration <= 0) {
    SetGear(gear);
    return;
  }
  _targetGear = gear;
  _shifting = true;
  _shiftTimer = _shiftDuration;
}

float TransmissionModule::RatioOf(int gear) const {
  const int i = gear + _reverseCount;
  if (i < 0 || i >= static_cast<int>(_ratios.size())) return 0;
  return _ratios[static_cast<std::size_t>(i)];
}

float TransmissionModule::CurrentRatio() const { return RatioOf(_gear); }

float SteeringModule::SteerAngleLimit(float speedKmh) const {
  const float t = Mathf::Clamp01(std::fabs(speedKmh) / _maxSpeedForMin);
  const float share = _curve ? _curve(t) : Mathf::LerpUnclamped(1.0f, _minFraction, t);
  return _maxAngle * std::max(share, 0.0f);
}

void SteeringModule::SetSteeringWheel(Transform* wheel) {
  _wheel = wheel;
  _wheelBase = wheel ? wheel->LocalRotation() : Quaternion(1, 0, 0, 0);
}

bool VehicleSoundManager::IsEngineRunningSoundActive() const {
  return _car && _car->Engine().IsRunning() && !_takenOver;
}

}  // namespace engine::vehiclekit
