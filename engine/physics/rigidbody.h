#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "engine/physics/physics_types.h"

namespace engine::physics {

class PhysicsWorld;
namespace detail {
struct BodyNode;
struct WorldImpl;
}  // namespace detail

// A simulated body: the colliders on its object and below it (down to the next Rigidbody) are
// its shape. Dynamic bodies are moved by the simulation and write their pose back to the
// transform after each fixed step; kinematic bodies move only where game code puts them and
// push dynamic bodies out of their way when moved with MovePosition / MoveRotation.
//
// Contact events of all its colliders are raised here too (see Collider).
class Rigidbody final : public Component {
 public:
  ENGINE_CLONEABLE(Rigidbody)
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  [[nodiscard]] float Mass() const { return _mass; }
  void SetMass(float mass);
  // Linear and angular damping per second, as content authors them.
  [[nodiscard]] float Drag() const { return _drag; }
  void SetDrag(float drag);
  [[nodiscard]] float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  [[nodiscard]] bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool use);
  [[nodiscard]] bool IsKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool kinematic);
  [[nodiscard]] RigidbodyConstraints Constraints() const { return _constraints; }
  void SetConstraints(RigidbodyConstraints constraints);
  [[nodiscard]] RigidbodyInterpolation Interpolation() const { return _interpolation; }
  void SetInterpolation(RigidbodyInterpolation mode) { _interpolation = mode; }
  // Centre of mass in the body's own space (unscaled); moving it does not move the body.
  [[nodiscard]] const Vector3& CenterOfMass() const { return _centerOfMass; }
  void SetCenterOfMass(const Vector3& local);
  [[nodiscard]] Vector3 WorldCenterOfMass() const;

  // The simulated pose; setting it teleports the body and its transform.
  [[nodiscard]] Vector3 Position() const;
  void SetPosition(const Vector3& p);
  [[nodiscard]] Quaternion Rotation() const;
  void SetRotation(const Quaternion& q);
  // Metres per second and radians per second, world space.
  [[nodiscard]] Vector3 Velocity() const;
  void SetVelocity(const Vector3& v);
  [[nodiscard]] Vector3 AngularVelocity() const;
  void SetAngularVelocity(const Vector3& w);
  [[nodiscard]] Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  // Moves the body to the pose during the next step: a kinematic body sweeps there and pushes
  // what is in the way; a dynamic body is put there.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  // Off: the body leaves the simulation (no contacts, invisible to queries, moved only with its
  // transform) but keeps its shapes, so switching it on again is cheap and allocates nothing;
  // it comes back at its transform's pose, at rest. On by default.
  [[nodiscard]] bool IsSimulated() const { return _simulated; }
  void SetSimulated(bool simulated);

  // Layers none of its colliders touch, on top of each collider's own exclusions (none by
  // default). Kept while the body is parked.
  [[nodiscard]] LayerMask ExcludeLayers() const { return _excludeLayers; }
  void SetExcludeLayers(LayerMask layers);

  // The box around its solid colliders in its transform's own frame; false when it has none
  // (or is not in a world).
  bool GetLocalBounds(Vector3& min, Vector3& max) const;

  [[nodiscard]] bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  Event<const Collision&> OnCollisionEnter;
  Event<const Collision&> OnCollisionStay;
  Event<const Collision&> OnCollisionExit;
  Event<Collider&> OnTriggerEnter;
  Event<Collider&> OnTriggerStay;
  Event<Collider&> OnTriggerExit;

  // The world this body lives in while enabled, else none.
  [[nodiscard]] PhysicsWorld* World() const { return _world; }

  // Content form (prefabs and scenes).
  template <class V>
  void VisitFields(V& v) {
    v("_mass", _mass);
    v("_drag", _drag);
    v("_angularDrag", _angularDrag);
    v("_useGravity", _useGravity);
    v("_isKinematic", _isKinematic);
    v("_constraints", _constraints);
    v("_interpolation", _interpolation);
    v("_centerOfMass", _centerOfMass);
  }
  // Refuses values the body cannot simulate (the content check then names the file).
  void OnAfterDeserialize();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroyed() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  friend class PhysicsWorld;
  friend struct detail::WorldImpl;
  detail::BodyNode* _node = nullptr;
  PhysicsWorld* _world = nullptr;
  Vector3 _centerOfMass{0};
  float _mass = 1.0f;
  float _drag = 0.0f;
  float _angularDrag = 0.05f;
  RigidbodyConstraints _constraints = RigidbodyConstraints::None;
  RigidbodyInterpolation _interpolation = RigidbodyInterpolation::None;
  LayerMask _excludeLayers;
  bool _useGravity = true;
  bool _isKinematic = false;
  bool _simulated = true;
};

}  // namespace engine::physics

ENGINE_TYPE_NAME(engine::physics::Rigidbody, "Engine.Physics.Rigidbody");
