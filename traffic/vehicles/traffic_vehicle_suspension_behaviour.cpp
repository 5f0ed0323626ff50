/*
 * Bobs the car's model on a sine wave while it follows the road, and ends road following when the
 * car reports a contact with a vehicle layer. Contacts arrive through the car's event, so its
 * grace time applies here too.
 */
#include "traffic/vehicles/traffic_vehicle_suspension_behaviour.h"

#include <cmath>

#include "engine/core/time.h"

namespace traffic::vehicles {

void TrafficVehicleSuspensionBehaviour::OnInitialized() {
  collisionMask = engine::LayerMask::GetMask({"PlayerVehicle", "TrafficVehicle"});
  if (TrafficVehicle* car = Vehicle())
    _collision = car->OnTrafficCollisionEnter.SubscribeScoped(
        [this](const engine::physics::Collision& c) { OnTrafficCollision(c); });
}

void TrafficVehicleSuspensionBehaviour::OnRemoved() { _collision.Reset(); }

void TrafficVehicleSuspensionBehaviour::OnTrafficCollision(const engine::physics::Collision& collision) {
  if (!collisionMask.Contains(collision.layer)) return;
  if (TrafficVehicle* car = Vehicle()) car->isFollowingRoad = false;
}

void TrafficVehicleSuspensionBehaviour::UpdateSuspension(float speed) {
  TrafficVehicle* car = Vehicle();
  if (!car || !car->isFollowingRoad) return;
  engine::Transform* body = car->model.Get();
  if (!body) return;
  lastSpeed = speed;
  // At speed 10 the defaults give 5 radians per second and a height within 0.1; at speed 0 the
  // target is 0.
  const float target = suspensionAmplitude * std::sin(engine::Time::GetTime() * suspensionFrequency * speed * 0.1f);
  const float dt = engine::Time::DeltaTime();
  const float y =
      engine::Mathf::SmoothDamp(body->LocalPosition().y, target, bobVelocity, suspensionSmoothness * dt, dt);
  // Sideways and lengthwise offsets of the model are reset on each call.
  body->SetLocalPosition({0, y, 0});
}

}  // namespace traffic::vehicles
