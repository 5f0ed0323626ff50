#pragma once
#include "engine/core/math.h"

namespace engine {
class Transform;
}
namespace engine::physics {
struct Collision;
}

namespace vehicle::behaviours {

// One contact of a car with another object, in the car's frame where it says local. A value:
// copied on every assignment and every event.
struct VehicleCollisionData {
  static constexpr float ExpiredCollisionLifetime = 2.0f;  // seconds a record survives its contact

  float RedundantImpactTime = 0;  // game time of a repeated contact before the record expired
  float ImpactTime = 0;
  float ExitTime = -1;         // -1 while the contact lasts
  float Magnitude = 0;         // relative speed, m/s
  float Angle = 0;             // degrees between the impulse and the car's right axis
  int CollisionLayer = 0;      // the other object's layer number
  engine::Vector3 Impulse{0};  // unit impulse, car's local space
  engine::Vector3 ImpactObjectPosition{0};
  engine::Vector3 Velocity{0};  // relative velocity, car's local space
  engine::Vector3 ImpactDirection{0};
  engine::Vector3 CollisionDirectionLeftRight{0};  // static contacts: (-1,0,0) left, (1,0,0) right
  engine::Vector3 FirstContactPoint{0};

  // Game time - ImpactTime < seconds.
  [[nodiscard]] bool IsRecent(float seconds) const;
  [[nodiscard]] bool IsExpired() const;
  // A hit along the car's length faster than minCrashMagnitude, or from the side faster than
  // minHorizontalCrashMagnitude (both strict).
  [[nodiscard]] bool IsCrash(float minCrashMagnitude, float minHorizontalCrashMagnitude) const;
  // Without the repeat time and the side.
  [[nodiscard]] VehicleCollisionData Copy() const;

  // A record of the engine's collision seen from the car's transform, at the current game time.
  static VehicleCollisionData Create(const engine::physics::Collision& collision, const engine::Transform& car);
};

}  // namespace vehicle::behaviours
