#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/serialization/json.h"

namespace engine::vehiclekit {

// One wheel of a car, in the car's own space.
struct WheelSetup {
  Vector3 center{0};       // wheel centre with the suspension at rest length
  bool steer = false;      // turned by the steering
  bool power = true;       // driven by the engine
  bool handbrake = false;  // held by the handbrake
  bool operator==(const WheelSetup&) const = default;
  template <class V>
  void VisitFields(V& v) {
    v("center", center);
    v("steer", steer);
    v("power", power);
    v("handbrake", handbrake);
  }
};

// Everything that makes one car drive the way it does. The defaults below are the game's arcade
// car and are kept only here: a car's tuning file lists just the fields where it differs.
struct VehicleTuning {
  // Body
  float mass = 1300.0f;                      // kg
  Vector3 centerOfMass{0.0f, 0.35f, 0.05f};  // car space; low, so it does not tip
  Vector3 bodyCenter{0.0f, 0.8f, 0.0f};      // the body box made when the car has no collider
  Vector3 bodySize{1.8f, 0.9f, 4.3f};
  float angularDrag = 0.3f;
  float aeroDrag = 0.5f;          // newtons per (m/s)^2 against the motion: sets the top speed
  float downforce = 1.2f;         // newtons per (m/s)^2 pressing the car down
  float rollingResistance = 150;  // newtons against the motion while any wheel touches

  // Engine
  float maxPower = 220.0f;  // kW at the rev limiter
  float idleRpm = 900.0f;
  float revLimiterRpm = 7000.0f;

  // Transmission: reverse ratios (negative) first, then neutral (0), then the forward gears.
  std::vector<float> gearRatios{-3.2f, 0.0f, 3.4f, 2.15f, 1.55f, 1.2f, 0.97f, 0.8f};
  float finalRatio = 3.6f;
  float efficiency = 0.9f;
  float shiftDuration = 0.25f;  // seconds without drive while a gear changes
  bool automatic = true;
  float upshiftRpm = 6300.0f;
  float downshiftRpm = 2800.0f;

  // Wheels and suspension (Bullet's raycast wheels)
  float wheelRadius = 0.34f;
  float suspensionRestLength = 0.3f;
  float suspensionStiffness = 40.0f;    // per kg of car
  float suspensionCompression = 4.0f;   // damping while compressing, per kg
  float suspensionRelaxation = 5.0f;    // damping while extending, per kg
  float maxSuspensionTravel = 0.25f;    // metres
  float maxSuspensionForce = 30000.0f;  // newtons per wheel
  float frictionSlip = 1.8f;            // grip: the friction force a wheel holds per newton of load
  float rollInfluence = 0.05f;          // how much side forces roll the car (0 none, 1 fully)
  std::vector<WheelSetup> wheels{
      {{-0.8f, 0.34f, 1.35f}, true, true, false},
      {{0.8f, 0.34f, 1.35f}, true, true, false},
      {{-0.8f, 0.34f, -1.35f}, false, true, true},
      {{0.8f, 0.34f, -1.35f}, false, true, true},
  };

  // Brakes
  float maxBrakeForce = 14000.0f;  // newtons over all braked wheels at full brake
  float handbrakeForce = 6000.0f;
  bool brakeWhileIdle = true;
  float idleBrakeForce = 4000.0f;

  // Steering
  float maximumSteerAngle = 30.0f;          // degrees at standstill
  float maxSpeedForMinSteerAngle = 200.0f;  // km/h where the angle reaches its minimum
  float minSteerAngleFraction = 0.2f;       // the angle left at that speed without a curve
  float steerSpeed = 150.0f;                // degrees per second the wheels turn
  float steeringWheelMaxAngle = 180.0f;     // degrees the steering wheel turns at full lock

  // Assists
  bool stabilityControl = true;
  bool tractionControl = true;
  bool hasSpeedLimiter = false;
  float speedLimit = 250.0f;       // km/h
  float stabilityStrength = 4.0f;  // how fast excess yaw is taken out, per second
  bool steeringStabilizer = true;
  float laneCenteringGain = 1.5f;
  float aggressiveSteeringMultiplier = 1.6f;
  Vector2 aggressiveSpeedRange{20.0f, 160.0f};  // km/h
  Vector2 aggressiveAngleRange{4.0f, 45.0f};    // degrees towards the target

  bool operator==(const VehicleTuning&) const = default;

  template <class V>
  void VisitFields(V& v) {
    v("mass", mass);
    v("centerOfMass", centerOfMass);
    v("bodyCenter", bodyCenter);
    v("bodySize", bodySize);
    v("angularDrag", angularDrag);
    v("aeroDrag", aeroDrag);
    v("downforce", downforce);
    v("rollingResistance", rollingResistance);
    v("maxPower", maxPower);
    v("idleRpm", idleRpm);
    v("revLimiterRpm", revLimiterRpm);
    v("gearRatios", gearRatios);
    v("finalRatio", finalRatio);
    v("efficiency", efficiency);
    v("shiftDuration", shiftDuration);
    v("automatic", automatic);
    v("upshiftRpm", upshiftRpm);
    v("downshiftRpm", downshiftRpm);
    v("wheelRadius", wheelRadius);
    v("suspensionRestLength", suspensionRestLength);
    v("suspensionStiffness", suspensionStiffness);
    v("suspensionCompression", suspensionCompression);
    v("suspensionRelaxation", suspensionRelaxation);
    v("maxSuspensionTravel", maxSuspensionTravel);
    v("maxSuspensionForce", maxSuspensionForce);
    v("frictionSlip", frictionSlip);
    v("rollInfluence", rollInfluence);
    v("wheels", wheels);
    v("maxBrakeForce", maxBrakeForce);
    v("handbrakeForce", handbrakeForce);
    v("brakeWhileIdle", brakeWhileIdle);
    v("idleBrakeForce", idleBrakeForce);
    v("maximumSteerAngle", maximumSteerAngle);
    v("maxSpeedForMinSteerAngle", maxSpeedForMinSteerAngle);
    v("minSteerAngleFraction", minSteerAngleFraction);
    v("steerSpeed", steerSpeed);
    v("steeringWheelMaxAngle", steeringWheelMaxAngle);
    v("stabilityControl", stabilityControl);
    v("tractionControl", tractionControl);
    v("hasSpeedLimiter", hasSpeedLimiter);
    v("speedLimit", speedLimit);
    v("stabilityStrength", stabilityStrength);
    v("steeringStabilizer", steeringStabilizer);
    v("laneCenteringGain", laneCenteringGain);
    v("aggressiveSteeringMultiplier", aggressiveSteeringMultiplier);
    v("aggressiveSpeedRange", aggressiveSpeedRange);
    v("aggressiveAngleRange", aggressiveAngleRange);
  }

  // Reads a tuning from JSON. Missing fields keep their defaults; a broken text, a field of the
  // wrong kind or an undrivable result is logged (naming the source) and gives the defaults.
  static VehicleTuning FromJson(const serialization::Json& json, std::string_view source);
  static VehicleTuning Parse(std::string_view json, std::string_view source);
  // Reads a tuning file; an unreadable file is logged and gives the defaults.
  static VehicleTuning LoadFile(const std::string& path);
  // The tuning as JSON text.
  [[nodiscard]] std::string ToJson() const;
  // Only the fields that differ from base: a car's file form.
  [[nodiscard]] serialization::Json DifferencesFrom(const VehicleTuning& base) const;
  // A tuning that can drive: wrong values are logged and replaced by the defaults.
  [[nodiscard]] bool IsValid(std::string* why = nullptr) const;
};

}  // namespace engine::vehiclekit
