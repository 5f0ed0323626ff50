/*
 * Declares the behaviour that spins up to four wheel transforms from the car's velocity. The
 * wheels, radius and factor are its whole state, and each Update works from the current velocity
 * alone.
 */
#pragma once
#include "engine/core/transform.h"
#include "traffic/vehicles/traffic_vehicle_behaviour.h"

namespace traffic::vehicles {

// Spins the wheels with the car's forward speed; a wheel without a transform is skipped.
class TrafficVehicleWheelBehaviour : public TrafficVehicleBehaviour {
 public:
  TrafficVehicleWheelBehaviour() = default;
  // The copied wheel references still name the source's transforms until RemapReferences replaces
  // them.
  TrafficVehicleWheelBehaviour(const TrafficVehicleWheelBehaviour& other) = default;
  ENGINE_CLONEABLE(TrafficVehicleWheelBehaviour)

  engine::Ref<engine::Transform> frontLeftWheel;
  engine::Ref<engine::Transform> frontRightWheel;
  engine::Ref<engine::Transform> rearLeftWheel;
  engine::Ref<engine::Transform> rearRightWheel;
  // Used as a divisor, so it must not be zero; doubling it halves the spin.
  float wheelRadius = 0.3f;
  // Scales the spin in proportion: 1 turns the wheels twice as fast as 0.5.
  float _rotationFactor = 0.5f;

  template <class V>
  void VisitFields(V& v) {
    v("frontLeftWheel", frontLeftWheel);
    v("frontRightWheel", frontRightWheel);
    v("rearLeftWheel", rearLeftWheel);
    v("rearRightWheel", rearRightWheel);
    v("wheelRadius", wheelRadius);
    v("_rotationFactor", _rotationFactor);
  }
  void RemapReferences(const engine::ObjectMap& map) override {
    map.Remap(frontLeftWheel);
    map.Remap(frontRightWheel);
    map.Remap(rearLeftWheel);
    map.Remap(rearRightWheel);
  }

 protected:
  void Update() override;
};

}  // namespace traffic::vehicles

ENGINE_TYPE_NAME(traffic::vehicles::TrafficVehicleWheelBehaviour, "Traffic.Vehicles.TrafficVehicleWheelBehaviour");
