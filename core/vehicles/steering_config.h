#pragma once
#include "engine/core/animation_curve.h"
#include "foundation/scriptable/reference.h"

namespace core::vehicles {

// Steering limits a car's initializer copies into the vehicle kit's steering.
struct SteeringConfig {
  float maximumSteerAngle = 15.0f;  // degrees
  // Steer angle factor over speed; none until authored.
  foundation::scriptable::Reference<engine::AnimationCurve> speedSensitiveSteeringCurve;
  float maxSpeedForMinSteerAngle = 270.0f;  // km/h

  // The curve, or null (with an error naming the car) when the car has none to read.
  [[nodiscard]] const engine::AnimationCurve* GetSpeedSensitiveSteeringCurve(const engine::Object* car) const;

  template <class V>
  void VisitFields(V& v) {
    v("maximumSteerAngle", maximumSteerAngle);
    v("speedSensitiveSteeringCurve", speedSensitiveSteeringCurve);
    v("maxSpeedForMinSteerAngle", maxSpeedForMinSteerAngle);
  }
};

// What the garage shows of a car: a name and four ratings from 0 to 100.
struct VehicleDisplayData {
  std::string displayName;
  float speed = 0.0f;
  float acceleration = 0.0f;
  float handling = 0.0f;
  float braking = 0.0f;

  template <class V>
  void VisitFields(V& v) {
    v("displayName", displayName);
    v("speed", speed);
    v("acceleration", acceleration);
    v("handling", handling);
    v("braking", braking);
  }
};

}  // namespace core::vehicles
