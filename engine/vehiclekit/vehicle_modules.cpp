/*
 * Per-step arithmetic of a car's engine, gearbox, wheels, brakes, steering and driving aids.
 * Configure copies the tuning into a module, and Step then advances that module's own state or
 * returns a force, angle or factor for the caller to apply; nothing here touches a physics body.
 * Modules mostly meet through arguments, so the caller decides the order, but the steering aid
 * reads the steering module's angle limit directly. Configure has to run before Step, because gear
 * counts, limits and divisors come from the tuning.
 */
#include "engine/vehiclekit/vehicle_modules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "engine/vehiclekit/vehicle_tuning.h"

namespace engine::vehiclekit {

float EngineModule::TorqueAt(float rpm) const {
  if (_revLimiterRpm <= 0) return 0;
  // Power rises to its maximum at the limiter (p = 2x - x^2), so torque falls off linearly.
  const float x = Mathf::Clamp01(rpm / _revLimiterRpm);
  const float omegaAtLimiter = _revLimiterRpm * 2.0f * Mathf::PI / 60.0f;
  // Kilowatts to watts, divided by radians per second, gives newton-metres. The factor runs from 2
  // at standstill to 1 at the limiter, so full power is reached exactly there.
  return _maxPower * 1000.0f / omegaAtLimiter * (2.0f - x);
}

void EngineModule::Configure(const VehicleTuning& t) {
  _maxPower = t.maxPower;
  _idleRpm = t.idleRpm;
  _revLimiterRpm = t.revLimiterRpm;
  _rpm = _ignition ? t.idleRpm : 0;
}

void EngineModule::Step(bool inGear, float rpmInGear, float throttle, float dt) {
  // With idle at 1000 and the limiter at 7000, full throttle out of gear aims for 1000 + 6000 *
  // 0.5 = 4000 rpm.
  float targetRpm = inGear ? rpmInGear : _idleRpm + throttle * (_revLimiterRpm - _idleRpm) * kFreeRevShare;
  targetRpm = Mathf::Clamp(targetRpm, _idleRpm, _revLimiterRpm);
  // Has to follow the clamp, which would otherwise lift a switched-off engine back to idle.
  if (!_ignition) targetRpm = 0;
  _rpm = Mathf::MoveTowards(_rpm, targetRpm, kRpmSlewRate * dt);
}

float EngineModule::DriveTorque(float throttle) const {
  // The negated comparisons also turn a NaN throttle or rpm into zero torque.
  if (!_ignition || !(throttle > 0) || !(_rpm < _revLimiterRpm - kLimiterMarginRpm)) return 0;
  return TorqueAt(_rpm) * throttle;
}

void TransmissionModule::SetGear(int gear) {
  _gear = std::clamp(gear, -_reverseCount, ForwardGearCount());
  _targetGear = _gear;
  _shifting = false;
  _shiftTimer = 0;
}

void TransmissionModule::ShiftTo(int gear) {
  gear = std::clamp(gear, -_reverseCount, ForwardGearCount());
  // Asking for the current gear during a change is let through: it replaces the pending target and
  // restarts the timer.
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
  // Ratios are stored reverse gears first, then neutral, then forward. With {-3, 0, 3, 2} the
  // reverse count is 1, so gear -1 is index 0 and gear 2 is index 3. Outside the table the ratio
  // is 0, which transmits nothing.
  const int i = gear + _reverseCount;
  if (i < 0 || i >= static_cast<int>(_ratios.size())) return 0;
  return _ratios[static_cast<std::size_t>(i)];
}

float TransmissionModule::CurrentRatio() const { return RatioOf(_gear); }

float TransmissionModule::RpmInGear(int gear, float forwardSpeed, float wheelRadius) const {
  return std::fabs(forwardSpeed / wheelRadius * RatioOf(gear) * _finalRatio) * kRpmPerRadPerSecond;
}

void TransmissionModule::Configure(const VehicleTuning& t) {
  _ratios = t.gearRatios;
  _reverseCount =
      static_cast<int>(std::count_if(t.gearRatios.begin(), t.gearRatios.end(), [](float r) { return r < 0; }));
  _finalRatio = t.finalRatio;
  _shiftDuration = t.shiftDuration;
  _automatic = t.automatic;
  _upshiftRpm = t.upshiftRpm;
  _downshiftRpm = t.downshiftRpm;
  // Comes last because the clamp in SetGear needs the new ratios and reverse count. It also drops
  // any change in progress.
  SetGear(0);
}

void TransmissionModule::Step(float forwardSpeed, float wheelRadius, float throttle, float dt) {
  if (_shifting) {
    _shiftTimer -= dt;
    if (_shiftTimer <= 0) {
      // Until the timer runs out _gear still holds the old gear, while InGear reports false.
      _gear = _targetGear;
      _shifting = false;
    }
  }
  if (!_automatic || _shifting) return;
  // Only neutral and forward gears are handled, so the automatic box never leaves reverse by
  // itself.
  if (_gear == 0 && throttle > kPedalDeadZone) {
    ShiftTo(1);
  } else if (_gear > 0) {
    const float rpm = RpmInGear(_gear, forwardSpeed, wheelRadius);
    // The lower gear's predicted rpm must stay under 95% of the up-shift point, or the box would
    // shift down and straight up again. With an up-shift at 6000, a down-shift needs less than
    // 5700 rpm in the lower gear.
    if (rpm >= _upshiftRpm && _gear < ForwardGearCount() && throttle > kPedalDeadZone) ShiftTo(_gear + 1);
    else if (_gear > 1 && rpm < _downshiftRpm &&
             RpmInGear(_gear - 1, forwardSpeed, wheelRadius) < _upshiftRpm * kDownshiftMargin)
      ShiftTo(_gear - 1);
  }
}

void WheelController::Configure(VehicleController* car, int index, const WheelSetup& setup, float radius) {
  _car = car;
  _index = index;
  _center = setup.center;
  _radius = radius;
  _steer = setup.steer;
  _power = setup.power;
  _handbrake = setup.handbrake;
}

void WheelController::RecordContact(const WheelReadings& contact) {
  // Copied field by field because the steer angle and both torques belong to Step; assigning the
  // whole struct would overwrite them.
  _readings.grounded = contact.grounded;
  _readings.skid = contact.skid;
  _readings.suspensionLength = contact.suspensionLength;
  _readings.suspensionForce = contact.suspensionForce;
  _readings.compressionVelocity = contact.compressionVelocity;
  _readings.angularVelocity = contact.angularVelocity;
}

WheelController::Command WheelController::Step(const DriveShare& share, float dt) {
  const float radius = std::max(_radius, VehicleController::kMinWheelRadius);
  float wheelBrake = share.brakePerWheel;
  if (_handbrake) wheelBrake += share.handbrakePerWheel;
  float engineForce = _power ? share.drivePerWheel : 0.0f;
  // A braking wheel is not driven: the pedal, its handbrake, or no drive at all.
  if (wheelBrake > 0 &&
      (share.brake > kPedalDeadZone || (_handbrake && share.handbrake > kPedalDeadZone) || share.driveForce == 0))
    engineForce = 0;
  Command c;
  c.engineForce = engineForce;
  // Drive and brake exclude each other on a wheel. A pedal inside the dead zone therefore brakes
  // the unpowered wheels but not one still being driven. Multiplying by dt turns the force into
  // the step's impulse.
  c.brake = engineForce == 0 ? wheelBrake * dt : 0.0f;
  c.steer = _steer ? share.steerAngle * Mathf::Deg2Rad : 0.0f;
  _readings.steerAngle = _steer ? share.steerAngle : 0.0f;
  _readings.motorTorque = engineForce * radius;
  _readings.brakeTorque = engineForce == 0 ? wheelBrake * radius : 0.0f;
  return c;
}

void BrakesModule::Configure(const VehicleTuning& t) {
  _maxBrakeForce = t.maxBrakeForce;
  _brakeWhileIdle = t.brakeWhileIdle;
  _idleBrakeForce = t.idleBrakeForce;
  _handbrakeForce = t.handbrakeForce;
}

float BrakesModule::Step(float brake, float handbrake, float throttle, float forwardSpeed) {
  float brakeForce = brake * _maxBrakeForce;
  if (_brakeWhileIdle && throttle < kPedalDeadZone && brake < kPedalDeadZone &&
      std::fabs(forwardSpeed) < kIdleHoldSpeed)
    brakeForce = std::max(brakeForce, _idleBrakeForce);
  // The handbrake marks the brakes active but is not in the returned force, since it reaches only
  // the handbraked wheels.
  _active = brakeForce > 0 || handbrake > 0;
  return brakeForce;
}

void SteeringModule::Configure(const VehicleTuning& t) {
  _maxAngle = t.maximumSteerAngle;
  _maxSpeedForMin = std::max(t.maxSpeedForMinSteerAngle, 1.0f);
  _minFraction = t.minSteerAngleFraction;
  _steerSpeed = t.steerSpeed;
  _wheelMaxAngle = t.steeringWheelMaxAngle;
  _angle = 0;
}

void SteeringModule::Step(float steerInput, float speedKmh, float dt) {
  const float limit = SteerAngleLimit(speedKmh);
  _angle = Mathf::MoveTowards(_angle, steerInput * limit, _steerSpeed * dt);
  // The limit shrinks as speed rises, possibly faster than the wheels turn back, so the angle is
  // cut to it at once.
  _angle = Mathf::Clamp(_angle, -limit, limit);
}

void SteeringModule::UpdateSteeringWheel() const {
  if (!_wheel) return;
  const float turn = _maxAngle > 0 ? _angle / _maxAngle : 0.0f;
  _wheel->SetLocalRotation(_wheelBase * Quat::Euler(0, 0, -turn * _wheelMaxAngle));
}

void StabilityControlModule::Configure(const VehicleTuning& t) { _strength = t.stabilityStrength; }

std::optional<Vector3> StabilityControlModule::Step(const Vector3& angularVelocity, const Vector3& up,
                                                    float forwardSpeed, float steerAngle, float wheelbase,
                                                    float dt) const {
  const float yaw = Vec3::Dot(angularVelocity, up);
  // Yaw rate of a car rolling without slip at this steer angle: speed * tan(angle) / wheelbase.
  const float wanted = forwardSpeed * std::tan(steerAngle * Mathf::Deg2Rad) / wheelbase;
  const float excess = yaw - wanted;
  if (!(std::fabs(excess) > kYawTolerance)) return std::nullopt;
  // Only the part along up changes, so roll and pitch stay. With strength 4 and a 0.02 s step, 8%
  // of the excess goes each step.
  return angularVelocity - up * (excess * Mathf::Clamp01(_strength * dt));
}

float TractionControlModule::Step(float minSkid, float dt) {
  const float want = (_enabled && minSkid < kSlipThreshold) ? std::max(kMinFactor, minSkid) : 1.0f;
  // Cutting from 1 to 0.3 takes 0.035 s, recovering about 0.23 s. Switching the module off also
  // lets the factor climb back gradually.
  _factor = Mathf::MoveTowards(_factor, want, (want < _factor ? kCutRate : kRecoverRate) * dt);
  return _factor;
}

void SpeedLimiterModule::Configure(const VehicleTuning& t) { _limit = t.speedLimit; }

float SpeedLimiterModule::LimitThrottle(float throttle, float speedKmh) const {
  // With a limit of 250, 247.5 km/h lets half the throttle through and 250 or more none. A limit
  // of 0 means unlimited.
  if (_enabled && _limit > 0) throttle *= Mathf::Clamp01((_limit - speedKmh) / kFadeKmh);
  return throttle;
}

void SteeringStabilizerModule::Configure(const VehicleTuning& t) {
  _gain = t.laneCenteringGain;
  _multiplier = t.aggressiveSteeringMultiplier;
  _speedRange = t.aggressiveSpeedRange;
  _angleRange = t.aggressiveAngleRange;
}

float SteeringStabilizerModule::Step(float steerInput, const Vector3& position, const Quaternion& rotation,
                                     float speedKmh, const SteeringModule& steering) {
  // Cleared first, so every early return reports no aid while the driver's input passes through
  // unchanged.
  _lastSteering = 0;
  if (!_enabled || !shouldCenterLane || !_target || !(std::fabs(steerInput) < kHandsOffInput)) return steerInput;
  const std::optional<Vector3> target = _target();
  if (!target) return steerInput;
  const Vector3 local = glm::inverse(rotation) * (*target - position);
  const float angle = std::atan2(local.x, std::max(local.z, kMinLookAhead)) * Mathf::Rad2Deg;
  const float limit = std::max(steering.SteerAngleLimit(speedKmh), kMinSteerLimit);
  // Dividing by the limit cancels SteeringModule's multiplication by it, so the wheels aim for
  // angle * gain degrees. An angle of 4, gain 1.5 and limit 30 give 0.2, or 6 degrees.
  float aid = angle * _gain / limit;
  const float absAngle = std::fabs(angle);
  if (_allowAggressive && speedKmh >= _speedRange.x && speedKmh <= _speedRange.y && absAngle >= _angleRange.x &&
      absAngle <= _angleRange.y)
    aid *= _multiplier;
  aid = Mathf::Clamp(aid, -1.0f, 1.0f);
  _lastSteering = aid;
  return aid;
}

float SteeringModule::SteerAngleLimit(float speedKmh) const {
  const float t = Mathf::Clamp01(std::fabs(speedKmh) / _maxSpeedForMin);
  // A curve set by code replaces the linear fade and survives Configure. Without one, a 35 degree
  // maximum, fraction 0.2 and half the reference speed leave 35 * 0.6 = 21 degrees.
  const float share = _curve ? _curve(t) : Mathf::LerpUnclamped(1.0f, _minFraction, t);
  return _maxAngle * std::max(share, 0.0f);
}

void SteeringModule::SetSteeringWheel(Transform* wheel) {
  _wheel = wheel;
  // The rotation at this moment becomes the straight-ahead pose. UpdateSteeringWheel turns from it
  // each time, so turns do not add up.
  _wheelBase = wheel ? wheel->LocalRotation() : Quaternion(1, 0, 0, 0);
}

bool VehicleSoundManager::IsEngineRunningSoundActive() const {
  return _car && _car->Engine().IsRunning() && !_takenOver;
}

}  // namespace engine::vehiclekit
