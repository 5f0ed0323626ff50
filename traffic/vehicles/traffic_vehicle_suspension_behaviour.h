/*
 * Declares the behaviour that bobs a car's model and reacts to its contacts. Three tuning values
 * shape the movement, while the remaining fields hold running state that belongs to one car. It
 * takes no frame callbacks, so the bobbing advances only when UpdateSuspension is called.
 */
#pragma once
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "traffic/vehicles/traffic_vehicle_behaviour.h"

namespace traffic::vehicles {

// Bobs the visual body with speed, and takes the car off the road when another car or the
// player touches it (at any speed).
class TrafficVehicleSuspensionBehaviour : public TrafficVehicleBehaviour {
 public:
  TrafficVehicleSuspensionBehaviour() = default;
  // Copies the tuning only; the subscription and motion state start fresh, and OnInitialized
  // subscribes the copy to its own car.
  TrafficVehicleSuspensionBehaviour(const TrafficVehicleSuspensionBehaviour& other)
      : TrafficVehicleBehaviour(other),
        suspensionAmplitude(other.suspensionAmplitude),
        suspensionFrequency(other.suspensionFrequency),
        suspensionSmoothness(other.suspensionSmoothness) {}
  ENGINE_CLONEABLE(TrafficVehicleSuspensionBehaviour)

  float suspensionAmplitude = 0.1f;
  float suspensionFrequency = 5.0f;
  float suspensionSmoothness = 5.0f;
  engine::Vector3 currentWaypointPosition{0};
  float lastSpeed = 0;
  // Carried by SmoothDamp from one call to the next; resetting it in between would make the motion
  // jerk.
  float bobVelocity = 0;
  engine::LayerMask collisionMask;

  void UpdateSuspension(float speed);
  void OnTrafficCollision(const engine::physics::Collision& collision);

  template <class V>
  void VisitFields(V& v) {
    v("suspensionAmplitude", suspensionAmplitude);
    v("suspensionFrequency", suspensionFrequency);
    v("suspensionSmoothness", suspensionSmoothness);
  }

 protected:
  void OnInitialized() override;
  void OnRemoved() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  // Captures this behaviour, so OnRemoved releases it.
  engine::Subscription _collision;
};

}  // namespace traffic::vehicles

ENGINE_TYPE_NAME(traffic::vehicles::TrafficVehicleSuspensionBehaviour,
                 "Traffic.Vehicles.TrafficVehicleSuspensionBehaviour");
