/*
 * Turns an engine contact into a value record seen from the car, then answers questions about its
 * age and force. Create stamps the impact time and leaves ExitTime at -1; whoever keeps the record
 * sets ExitTime when the contact ends, and IsExpired counts from there. IsCrash reads only the
 * stored local vectors, so its answer does not change as the car turns.
 */
#include "vehicle/behaviours/vehicle_collision_data.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_types.h"

namespace vehicle::behaviours {

bool VehicleCollisionData::IsRecent(float seconds) const { return engine::Time::GetTime() - ImpactTime < seconds; }

bool VehicleCollisionData::IsExpired() const {
  // The ExitTime > 0 test keeps a lasting contact (-1) from expiring; one that ended at 10 s
  // expires once the clock passes 12 s.
  return ExitTime > 0 && engine::Time::GetTime() - ExitTime > ExpiredCollisionLifetime;
}

bool VehicleCollisionData::IsCrash(float minCrashMagnitude, float minHorizontalCrashMagnitude) const {
  const engine::Vector3 n = engine::Vec3::Normalized(Impulse);
  // A unit component above 0.7 puts the impulse within about 45 degrees of that axis, so a
  // glancing hit is not judged by its speed along the car.
  if (std::fabs(n.z) > 0.7f && std::fabs(Velocity.z) > minCrashMagnitude) return true;
  return std::fabs(n.x) > 0.7f && std::fabs(Velocity.x) > minHorizontalCrashMagnitude;
}

VehicleCollisionData VehicleCollisionData::Copy() const {
  VehicleCollisionData c = *this;
  c.RedundantImpactTime = 0;
  c.CollisionDirectionLeftRight = engine::Vector3(0);
  return c;
}

VehicleCollisionData VehicleCollisionData::Create(const engine::physics::Collision& collision,
                                                  const engine::Transform& car) {
  VehicleCollisionData d;
  d.ImpactTime = engine::Time::GetTime();
  d.ExitTime = -1;
  d.RedundantImpactTime = 0;
  d.CollisionLayer = collision.layer;
  if (collision.transform) d.ImpactObjectPosition = collision.transform->Position();
  const engine::Vector3 unitImpulse = engine::Vec3::Normalized(collision.impulse);
  d.Impulse = car.InverseTransformDirection(unitImpulse);
  d.ImpactDirection = car.TransformDirection(unitImpulse);
  d.Velocity = car.InverseTransformDirection(collision.relativeVelocity);
  d.Magnitude = engine::Vec3::Magnitude(d.Velocity);
  d.Angle = engine::Vec3::Angle(unitImpulse, car.Right());
  d.CollisionDirectionLeftRight = engine::Vector3(0);
  if (!collision.contacts.empty()) d.FirstContactPoint = collision.contacts.front().point;
  return d;
}

}  // namespace vehicle::behaviours
