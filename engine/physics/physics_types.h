#pragma once
#include <cstdint>
#include <span>

#include "engine/core/layers.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::physics {

class Collider;
class Rigidbody;

// How AddForce and AddTorque read their vector.
enum class ForceMode : std::uint8_t {
  Force,           // newtons, spread over the step
  Acceleration,    // metres per second squared, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

// Axes a body may not move or turn along (world axes); values as content stores them.
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return RigidbodyConstraints(std::uint32_t(a) | std::uint32_t(b));
}
constexpr bool HasFlag(RigidbodyConstraints value, RigidbodyConstraints flag) {
  return (std::uint32_t(value) & std::uint32_t(flag)) == std::uint32_t(flag);
}

// How the drawn pose of a body follows the fixed steps between two of them.
enum class RigidbodyInterpolation : std::uint8_t { None, Interpolate, Extrapolate };

// Whether a query reports trigger colliders; UseGlobal follows the world's setting.
enum class QueryTriggerInteraction : std::uint8_t { UseGlobal, Ignore, Collide };

// Layers a ray sees unless told otherwise: everything but "Ignore Raycast".
inline constexpr LayerMask DefaultRaycastLayers{~(1u << 2)};
inline constexpr LayerMask AllLayers{0xFFFFFFFFu};

// The first thing a ray or a sweep met.
struct RaycastHit {
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, or none for a static collider
  Transform* transform = nullptr;  // the body's transform, else the collider's
};

// One point of a contact, seen from the collider that receives the event.
struct ContactPoint {
  Vector3 point{0};
  Vector3 normal{0};     // points from the other collider towards this one
  float separation = 0;  // negative while the two overlap
  float impulse = 0;     // impulse along the normal in this step, newton-seconds
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A contact between two colliders, seen from one of them. Pointers are valid during the call.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's body, or none
  Transform* transform = nullptr;    // the other body's transform, else the other collider's
  GameObject* gameObject = nullptr;  // the other collider's object
  int layer = 0;                     // the other collider's layer
  Vector3 otherVelocity{0};          // the other body's linear velocity now (zero when static)
  Vector3 relativeVelocity{0};       // this body's velocity minus the other's, before the step
  Vector3 impulse{0};                // total impulse on this collider in this step
  Collider* thisCollider = nullptr;
  Rigidbody* thisRigidbody = nullptr;
  std::span<const ContactPoint> contacts;

  [[nodiscard]] int ContactCount() const { return static_cast<int>(contacts.size()); }
  [[nodiscard]] const ContactPoint& GetContact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
};

}  // namespace engine::physics
