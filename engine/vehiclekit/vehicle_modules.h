#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Transform;
}

namespace engine::vehiclekit {

class VehicleController;
struct VehicleTuning;
struct WheelSetup;

// Pedal travel below this counts as released (gas, brake and handbrake alike).
inline constexpr float kPedalDeadZone = 0.05f;
// Revolutions per minute in one radian per second.
inline constexpr float kRpmPerRadPerSecond = 60.0f / (2.0f * Mathf::PI);

// The engine: power, revolutions and the ignition.
class EngineModule {
 public:
  [[nodiscard]] float MaxPower() const { return _maxPower; }  // kW
  void SetMaxPower(float kw) { _maxPower = std::max(kw, 0.0f); }
  [[nodiscard]] float Rpm() const { return _rpm; }
  [[nodiscard]] float IdleRpm() const { return _idleRpm; }
  [[nodiscard]] float RevLimiterRpm() const { return _revLimiterRpm; }
  // Revolutions as a fraction of the range from idle to the limiter.
  [[nodiscard]] float RpmFraction() const { return Mathf::InverseLerp(_idleRpm, _revLimiterRpm, _rpm); }
  [[nodiscard]] bool Ignition() const { return _ignition; }
  void SetIgnition(bool on) { _ignition = on; }
  [[nodiscard]] bool IsRunning() const { return _ignition; }
  // How hard the engine works, 0 ... 1.
  [[nodiscard]] float Load() const { return _load; }
  // Torque at the crank at these revolutions with full throttle, newton-metres.
  [[nodiscard]] float TorqueAt(float rpm) const;

  // The car's own calls: take the tuning's values, and each fixed step follow the wheels in
  // gear (or the pedal out of gear).
  void Configure(const VehicleTuning& tuning);
  void Step(bool inGear, float rpmInGear, float throttle, float dt);
  // Torque the engine gives the gearbox now at this throttle (none at the limiter or switched off).
  [[nodiscard]] float DriveTorque(float throttle) const;
  // How hard it worked in this step: the throttle share that reached the wheels, or none.
  void SetLoad(float load) { _load = Mathf::Clamp01(load); }

  // How fast the revolutions follow their target, rpm per second.
  static constexpr float kRpmSlewRate = 30000.0f;
  // Out of gear, full throttle revs to this share of the range above idle.
  static constexpr float kFreeRevShare = 0.5f;
  // Drive stops this close below the limiter, so the engine never runs past it.
  static constexpr float kLimiterMarginRpm = 1.0f;

 private:
  float _maxPower = 0, _idleRpm = 0, _revLimiterRpm = 0;
  float _rpm = 0, _load = 0;
  bool _ignition = true;
};

// The gearbox. Gears count from neutral: below 0 reverse, 0 neutral, above 0 forward.
class TransmissionModule {
 public:
  [[nodiscard]] const std::vector<float>& GearRatios() const { return _ratios; }
  [[nodiscard]] float FinalRatio() const { return _finalRatio; }
  [[nodiscard]] int ReverseGearCount() const { return _reverseCount; }
  [[nodiscard]] int ForwardGearCount() const { return static_cast<int>(_ratios.size()) - _reverseCount - 1; }
  [[nodiscard]] int Gear() const { return _gear; }
  [[nodiscard]] int GearIndex() const { return _gear + _reverseCount; }
  // Puts the gearbox in this gear at once (clamped to the gears there are).
  void SetGear(int gear);
  // Starts a timed change to this gear.
  void ShiftTo(int gear);
  [[nodiscard]] bool IsShifting() const { return _shifting; }
  [[nodiscard]] float ShiftDuration() const { return _shiftDuration; }
  void SetShiftDuration(float s) { _shiftDuration = std::max(s, 0.0f); }
  [[nodiscard]] bool Automatic() const { return _automatic; }
  void SetAutomatic(bool on) { _automatic = on; }
  [[nodiscard]] float CurrentRatio() const;
  // True while a gear drives the wheels (not neutral, not mid-change).
  [[nodiscard]] bool InGear() const { return _gear != 0 && !_shifting; }
  // Engine revolutions that this forward speed (m/s) gives in this gear.
  [[nodiscard]] float RpmInGear(int gear, float forwardSpeed, float wheelRadius) const;

  // The car's own calls: take the tuning's gears, and each fixed step finish a change and let
  // the automatic box pick its gear.
  void Configure(const VehicleTuning& tuning);
  void Step(float forwardSpeed, float wheelRadius, float throttle, float dt);

  // The automatic box shifts down only when the lower gear stays this far under the up-shift point.
  static constexpr float kDownshiftMargin = 0.95f;

 private:
  [[nodiscard]] float RatioOf(int gear) const;
  std::vector<float> _ratios;
  float _finalRatio = 1, _shiftDuration = 0, _shiftTimer = 0;
  float _upshiftRpm = 0, _downshiftRpm = 0;
  int _reverseCount = 0, _gear = 0, _targetGear = 0;
  bool _shifting = false, _automatic = true;
};

// What a wheel reports, for the debug panels.
struct WheelReadings {
  bool grounded = false;
  float steerAngle = 0;        // degrees
  float motorTorque = 0;       // newton-metres
  float brakeTorque = 0;       // newton-metres
  float angularVelocity = 0;   // radians per second
  float skid = 1;              // 1 holding, towards 0 sliding
  float suspensionLength = 0;  // metres
  float suspensionForce = 0;   // newtons
  float compressionVelocity = 0;
};

// One raycast wheel.
class WheelController {
 public:
  // The wheel centre in the car's own space, with the suspension at rest length.
  [[nodiscard]] const Vector3& Center() const { return _center; }
  [[nodiscard]] float Radius() const { return _radius; }
  [[nodiscard]] bool IsGrounded() const { return _readings.grounded; }
  // Where the wheel centre is now.
  [[nodiscard]] Vector3 WorldPosition() const;
  [[nodiscard]] Quaternion WorldRotation() const;
  [[nodiscard]] bool Steers() const { return _steer; }
  [[nodiscard]] bool Powered() const { return _power; }
  [[nodiscard]] const WheelReadings& Readings() const { return _readings; }
  // An optional drawn wheel that follows the simulated one.
  void SetVisual(Transform* visual) { _visual = visual; }
  [[nodiscard]] Transform* Visual() const { return _visual; }
  [[nodiscard]] bool Handbraked() const { return _handbrake; }

  // What the car hands the simulation for this wheel in one step.
  struct Command {
    float engineForce = 0;  // newtons
    float brake = 0;        // Bullet's brake impulse for the step
    float steer = 0;        // radians
  };
  // The shares of the car's drive and brakes that one wheel gets, and the pedals behind them.
  struct DriveShare {
    float driveForce = 0;     // the car's whole drive force
    float drivePerWheel = 0;  // for a powered wheel
    float brakePerWheel = 0;  // foot brake, every wheel
    float handbrakePerWheel = 0;
    float brake = 0, handbrake = 0;  // pedals, 0 ... 1
    float steerAngle = 0;            // degrees
  };

  // The car's own calls: its place from the tuning, what the last step met, and this step's command.
  void Configure(VehicleController* car, int index, const WheelSetup& setup, float radius);
  void RecordContact(const WheelReadings& contact);
  [[nodiscard]] Command Step(const DriveShare& share, float dt);

 private:
  VehicleController* _car = nullptr;
  Transform* _visual = nullptr;
  int _index = 0;
  Vector3 _center{0};
  float _radius = 0;
  bool _steer = false, _power = false, _handbrake = false;
  WheelReadings _readings;
  Vector3 _worldPosition{0};
  Quaternion _worldRotation{1, 0, 0, 0};
  bool _hasPose = false;
};

class BrakesModule {
 public:
  // True while the brakes hold the car (the brake input, the handbrake or the idle hold).
  [[nodiscard]] bool IsActive() const { return _active; }
  [[nodiscard]] bool BrakeWhileIdle() const { return _brakeWhileIdle; }
  void SetBrakeWhileIdle(bool on) { _brakeWhileIdle = on; }
  [[nodiscard]] float MaxBrakeForce() const { return _maxBrakeForce; }
  void SetMaxBrakeForce(float n) { _maxBrakeForce = std::max(n, 0.0f); }
  [[nodiscard]] float HandbrakeForce() const { return _handbrakeForce; }

  // The car's own calls: take the tuning's forces, and each fixed step give the foot-brake force
  // over all wheels (the idle hold included) for these pedals at this forward speed (m/s).
  void Configure(const VehicleTuning& tuning);
  float Step(float brake, float handbrake, float throttle, float forwardSpeed);

  // Below this forward speed (m/s), with both pedals released, the idle hold keeps the car still.
  static constexpr float kIdleHoldSpeed = 0.5f;

 private:
  float _maxBrakeForce = 0, _handbrakeForce = 0, _idleBrakeForce = 0;
  bool _active = false, _brakeWhileIdle = true;
};

class SteeringModule {
 public:
  [[nodiscard]] float MaximumSteerAngle() const { return _maxAngle; }
  void SetMaximumSteerAngle(float degrees) { _maxAngle = std::max(degrees, 0.0f); }
  // Maps speed / MaxSpeedForMinSteerAngle (0 ... 1) to the share of the maximum angle left.
  void SetSpeedSensitiveSteeringCurve(std::function<float(float)> curve) { _curve = std::move(curve); }
  [[nodiscard]] bool HasSpeedSensitiveSteeringCurve() const { return static_cast<bool>(_curve); }
  [[nodiscard]] float MaxSpeedForMinSteerAngle() const { return _maxSpeedForMin; }
  void SetMaxSpeedForMinSteerAngle(float kmh) { _maxSpeedForMin = std::max(kmh, 1.0f); }
  // The largest angle the wheels turn to at this speed.
  [[nodiscard]] float SteerAngleLimit(float speedKmh) const;
  // The angle the steered wheels stand at now, degrees (positive to the right).
  [[nodiscard]] float SteerAngle() const { return _angle; }
  [[nodiscard]] Transform* SteeringWheel() const { return _wheel; }
  void SetSteeringWheel(Transform* wheel);

  // The car's own calls: take the tuning's angles, turn the wheels towards the input each fixed
  // step, and turn the drawn steering wheel to match.
  void Configure(const VehicleTuning& tuning);
  void Step(float steerInput, float speedKmh, float dt);
  void UpdateSteeringWheel() const;

 private:
  std::function<float(float)> _curve;
  Transform* _wheel = nullptr;
  Quaternion _wheelBase{1, 0, 0, 0};
  float _maxAngle = 0, _maxSpeedForMin = 200, _minFraction = 0.2f, _steerSpeed = 150, _wheelMaxAngle = 180;
  float _angle = 0;
};

// Takes out yaw the steering did not ask for, so the car does not spin.
class StabilityControlModule {
 public:
  [[nodiscard]] bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool on) { _enabled = on; }

  // The car's own calls. Step gives the angular velocity with the unasked-for yaw taken out,
  // or none when there is nothing to correct.
  void Configure(const VehicleTuning& tuning);
  [[nodiscard]] std::optional<Vector3> Step(const Vector3& angularVelocity, const Vector3& up, float forwardSpeed,
                                            float steerAngle, float wheelbase, float dt) const;

  // Yaw rate (rad/s) off from the steering's that is left alone.
  static constexpr float kYawTolerance = 0.02f;

 private:
  float _strength = 4;
  bool _enabled = true;
};

// Cuts drive while the driven wheels slide.
class TractionControlModule {
 public:
  [[nodiscard]] bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool on) { _enabled = on; }
  // The share of the drive let through, 0 ... 1.
  [[nodiscard]] float Factor() const { return _factor; }

  // The car's own call each fixed step, with the least grip of the driven wheels on the ground
  // (1 holding); gives the new share of the drive.
  float Step(float minSkid, float dt);

  // Grip below this counts as sliding.
  static constexpr float kSlipThreshold = 0.95f;
  // The least drive left while sliding.
  static constexpr float kMinFactor = 0.3f;
  // How fast drive is cut, and given back, per second.
  static constexpr float kCutRate = 20.0f;
  static constexpr float kRecoverRate = 3.0f;

 private:
  float _factor = 1;
  bool _enabled = true;
};

// Holds the throttle back at the speed limit.
class SpeedLimiterModule {
 public:
  [[nodiscard]] bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool on) { _enabled = on; }
  [[nodiscard]] float SpeedLimit() const { return _limit; }  // km/h
  void SetSpeedLimit(float kmh) { _limit = std::max(kmh, 0.0f); }

  // The car's own calls: take the tuning's limit, and give the throttle let through at this speed.
  void Configure(const VehicleTuning& tuning);
  [[nodiscard]] float LimitThrottle(float throttle, float speedKmh) const;

  // The throttle fades out over this many km/h below the limit.
  static constexpr float kFadeKmh = 5.0f;

 private:
  float _limit = 250;
  bool _enabled = true;
};

// The game's steering aid: without steering input it steers towards the lane target that the
// game supplies (lane centring), else it damps the car's yaw. Aggressive steering multiplies the
// aid's steering inside a speed and angle range.
class SteeringStabilizerModule {
 public:
  [[nodiscard]] bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool on) { _enabled = on; }
  bool shouldCenterLane = false;
  [[nodiscard]] bool AllowAggressiveSteering() const { return _allowAggressive; }
  void SetAllowAggressiveSteering(bool on) { _allowAggressive = on; }
  // The world point to steer at while centring, or none when there is no lane.
  void SetLaneTargetProvider(std::function<std::optional<Vector3>()> provider) { _target = std::move(provider); }
  // The steering the aid gave in the last step (-1 ... 1).
  [[nodiscard]] float LastSteering() const { return _lastSteering; }

  // The car's own calls: take the tuning's gains, and each fixed step give the steering to use
  // for the driver's input, the car's pose and speed, and the steering's angle limit.
  void Configure(const VehicleTuning& tuning);
  float Step(float steerInput, const Vector3& position, const Quaternion& rotation, float speedKmh,
             const SteeringModule& steering);

  // Steering input below this counts as the driver leaving the wheel alone.
  static constexpr float kHandsOffInput = 0.01f;
  // The target is looked at no closer ahead than this (metres), so one beside the car gives a finite angle.
  static constexpr float kMinLookAhead = 0.1f;
  // The angle limit the aid divides by never falls below this (degrees).
  static constexpr float kMinSteerLimit = 1.0f;

 private:
  std::function<std::optional<Vector3>()> _target;
  float _gain = 1.5f, _multiplier = 1.6f, _lastSteering = 0;
  Vector2 _speedRange{20, 160}, _angleRange{4, 45};
  bool _enabled = true, _allowAggressive = true;
};

// The kit's own sounds: the master volume and the engine-running sound, which the game's engine
// sound takes over.
class VehicleSoundManager {
 public:
  [[nodiscard]] float MasterVolume() const { return _masterVolume; }
  void SetMasterVolume(float v) { _masterVolume = Mathf::Clamp01(v); }
  // Whether the kit's own engine-running sound plays (the engine runs and nobody took it over).
  [[nodiscard]] bool IsEngineRunningSoundActive() const;
  // True hands the engine-running sound to the game (the kit goes quiet); false gives it back.
  void SetEngineRunningSoundState(bool takenOver) { _takenOver = takenOver; }
  [[nodiscard]] bool IsEngineRunningSoundTakenOver() const { return _takenOver; }

  // The car whose engine the sound follows.
  void Configure(const VehicleController* car) { _car = car; }

 private:
  const VehicleController* _car = nullptr;
  float _masterVolume = 1;
  bool _takenOver = false;
};

}  // namespace engine::vehiclekit
