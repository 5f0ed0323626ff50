/*
 * Couples a body's stored settings to the Bullet body held in its node. Setters for mass, drag,
 * constraints and the like store the value, then push it through ApplyBodySettings if a node
 * exists, so earlier values simply wait in the fields. OnEnable creates the node or takes a parked
 * one back, OnDisable parks or removes it, and destruction removes it. Without a node, pose calls
 * use the transform, velocities read as zero and forces do nothing. Bullet places a body at its
 * centre of mass, so poses are converted between that frame and the transform's.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/internal/bullet_bridge.h"
#include "engine/serialization/json.h"

namespace engine::physics {
using detail::FromBt;
using detail::ToBt;

void Rigidbody::OnAfterDeserialize() {
  // The comparison is negated so that NaN, which is not greater than anything, is refused along
  // with zero and negative mass.
  if (!(_mass > 0) || !std::isfinite(_mass)) throw serialization::SerializationError("a body's mass must be positive");
  if (!(_drag >= 0) || !(_angularDrag >= 0))
    throw serialization::SerializationError("a body's drag must not be negative");
  if (static_cast<std::uint8_t>(_interpolation) > static_cast<std::uint8_t>(RigidbodyInterpolation::Extrapolate))
    throw serialization::SerializationError("unknown interpolation mode");
  if (!std::isfinite(_centerOfMass.x) || !std::isfinite(_centerOfMass.y) || !std::isfinite(_centerOfMass.z))
    throw serialization::SerializationError("a body's centre of mass must be finite");
  // A node exists here only if the fields were loaded into a body already in a world; that body
  // then has to be re-added with the new values.
  if (_node) _world->Impl().ApplyBodySettings(*_node, true);
}

// _node, _world and the event subscriptions are left out on purpose: the copy starts outside any
// world and gets its own node in OnEnable. Sharing the pointer would let two bodies remove the
// same node. A new setting must be added to this list, or clones fall back to its default.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      _centerOfMass(o._centerOfMass),
      _mass(o._mass),
      _drag(o._drag),
      _angularDrag(o._angularDrag),
      _constraints(o._constraints),
      _interpolation(o._interpolation),
      _excludeLayers(o._excludeLayers),
      _useGravity(o._useGravity),
      _isKinematic(o._isKinematic),
      _simulated(o._simulated) {}

// After OnDestroyed _world is null, so this removes only a body that was never taken out that way.
Rigidbody::~Rigidbody() {
  if (_node && _world) _world->Impl().RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  Component::OnEnable();
  _world = &World::Current().GetExtension<PhysicsWorld>();
  // A parked body still has its node and skips AddBody. Otherwise AddBody must fill _node, because
  // the next lines dereference it.
  if (!_node) _world->Impl().AddBody(*this);
  if (_simulated) _world->Impl().UnparkBody(*_node);
  else _world->Impl().ParkBody(*_node);
}

void Rigidbody::SetSimulated(bool simulated) {
  if (_simulated == simulated) return;
  _simulated = simulated;
  if (!_node) return;
  // On a disabled component or inactive object only the flag changes; OnEnable reads it later and
  // unparks the body then.
  if (!simulated) _world->Impl().ParkBody(*_node);
  else if (IsEnabled() && GetGameObject()->ActiveInHierarchy()) _world->Impl().UnparkBody(*_node);
}

void Rigidbody::OnDisable() {
  // With its whole object going inactive (a pooled object returned) the body is parked, not
  // torn down, so taking the object again allocates nothing.
  if (_world && _node && !GetGameObject()->ActiveInHierarchy()) _world->Impl().ParkBody(*_node);
  else if (_world) _world->Impl().RemoveBody(*this);
  Component::OnDisable();
}

void Rigidbody::OnDestroyed() {
  Component::OnDestroyed();
  if (_world) _world->Impl().RemoveBody(*this);
  // Cleared after the removal so that the destructor does not remove the body again.
  _world = nullptr;
}

void Rigidbody::SetMass(float mass) {
  if (!(mass > 0)) throw ArgumentError("a body's mass must be positive");
  _mass = mass;
  if (_node) _world->Impl().ApplyBodySettings(*_node, false);
}
void Rigidbody::SetDrag(float drag) {
  // Negative drag is clamped here, so -0.2 becomes 0, whereas OnAfterDeserialize throws for it.
  _drag = std::max(drag, 0.0f);
  if (_node) _world->Impl().ApplyBodySettings(*_node, false);
}
void Rigidbody::SetAngularDrag(float drag) {
  _angularDrag = std::max(drag, 0.0f);
  if (_node) _world->Impl().ApplyBodySettings(*_node, false);
}
void Rigidbody::SetUseGravity(bool use) {
  if (_useGravity == use) return;
  _useGravity = use;
  if (_node) _world->Impl().ApplyBodySettings(*_node, false);
}
void Rigidbody::SetExcludeLayers(LayerMask layers) {
  if (_excludeLayers.value == layers.value) return;
  _excludeLayers = layers;
  // Re-adding drops the pairs that no longer pass and finds the ones that now do.
  if (_node) _world->Impl().ApplyBodySettings(*_node, true);
}

bool Rigidbody::GetLocalBounds(Vector3& min, Vector3& max) const {
  if (!_node || _node->compound->getNumChildShapes() == 0) return false;
  btVector3 mn, mx;
  _node->compound->getAabb(btTransform::getIdentity(), mn, mx);
  // Child shapes are stored relative to the centre of mass, so adding it gives the transform's
  // frame. With the centre at y = 0.5, a shape spanning -0.3 to 1.1 in the compound is reported as
  // 0.2 to 1.6.
  min = FromBt(mn) + _centerOfMass;
  max = FromBt(mx) + _centerOfMass;
  return true;
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (_isKinematic == kinematic) return;
  _isKinematic = kinematic;
  if (!_node) return;
  // A target still waiting from MovePosition or MoveRotation is dropped, so a move requested in
  // one mode is not carried out in the other.
  _node->hasMovePosition = _node->hasMoveRotation = false;
  _world->Impl().ApplyBodySettings(*_node, true);
}
void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  if (_constraints == constraints) return;
  _constraints = constraints;
  if (_node) _world->Impl().ApplyBodySettings(*_node, false);
}

// Moves the body's frame to the new centre while transform and shapes stay put. Moving the centre
// from 0 to y = 1 on an unrotated body gives a shift of -1, so a child at y = 0 goes to -1 and is
// still at world height 0.
void Rigidbody::SetCenterOfMass(const Vector3& local) {
  if (!_node) {
    _centerOfMass = local;
    return;
  }
  auto& w = _world->Impl();
  Vector3 p;
  Quaternion q;
  w.BodyPose(*_node, p, q);
  // The pose and the old frame must be read before _centerOfMass changes; the new frame is built
  // after it, from the same p and q.
  const btTransform oldFrame = _node->body->getWorldTransform();
  _centerOfMass = local;
  const btTransform newFrame = w.BodyFrame(*_node, p, q);
  // Children keep their place in the world; their poses in the body's frame move.
  const btTransform shift = newFrame.inverse() * oldFrame;
  auto& compound = *_node->compound;
  for (int i = 0; i < compound.getNumChildShapes(); ++i)
    compound.updateChildTransform(i, shift * compound.getChildTransform(i));
  // Each collider node keeps its own copy of its local pose, which has to shift by the same amount
  // as the compound's children.
  for (auto* c : _node->solids) c->local = shift * c->local;
  for (auto* c : _node->triggers) c->local = shift * c->local;
  w.TeleportBody(*_node, p, q);
  w.ApplyBodySettings(*_node, false);
}

Vector3 Rigidbody::WorldCenterOfMass() const {
  if (_node) return FromBt(_node->body->getWorldTransform().getOrigin());
  const Transform& t = *GetTransform();
  // Scale is not applied, since the centre is kept in unscaled units.
  return t.Position() + t.Rotation() * _centerOfMass;
}

Vector3 Rigidbody::Position() const {
  if (!_node) return GetTransform()->Position();
  Vector3 p;
  Quaternion q;
  _world->Impl().BodyPose(*_node, p, q);
  return p;
}

Quaternion Rigidbody::Rotation() const {
  if (!_node) return GetTransform()->Rotation();
  Vector3 p;
  Quaternion q;
  _world->Impl().BodyPose(*_node, p, q);
  return q;
}

namespace {
// Sets body and transform together so that they agree at once, without waiting for a step. The
// counter is raised just around the transform write and then returns to its earlier value, so
// nested use stays balanced.
void PutBody(detail::WorldImpl& w, detail::BodyNode& b, Transform& t, const Vector3& p, const Quaternion& q) {
  w.TeleportBody(b, p, q);
  ++w.suppressListeners;
  t.SetPositionAndRotation(p, q);
  --w.suppressListeners;
}
}  // namespace

void Rigidbody::SetPosition(const Vector3& p) {
  if (!_node) {
    GetTransform()->SetPosition(p);
    return;
  }
  // The rotation comes from the simulated body, so only the position changes.
  PutBody(_world->Impl(), *_node, *GetTransform(), p, Rotation());
}

void Rigidbody::SetRotation(const Quaternion& q) {
  if (!_node) {
    GetTransform()->SetRotation(q);
    return;
  }
  PutBody(_world->Impl(), *_node, *GetTransform(), Position(), glm::normalize(q));
}

Vector3 Rigidbody::Velocity() const { return _node ? FromBt(_node->body->getLinearVelocity()) : Vector3(0); }

void Rigidbody::SetVelocity(const Vector3& v) {
  if (!_node || _isKinematic) return;
  // The linear factor is zero on frozen axes: with a factor of (1, 0, 1), a velocity of (3, 4, 5)
  // is stored as (3, 0, 5). Setting a velocity does not wake a sleeping body, hence the activate
  // call.
  _node->body->setLinearVelocity(ToBt(v) * _node->body->getLinearFactor());
  _node->body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const { return _node ? FromBt(_node->body->getAngularVelocity()) : Vector3(0); }

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (!_node || _isKinematic) return;
  _node->body->setAngularVelocity(ToBt(w) * _node->body->getAngularFactor());
  _node->body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  if (!_node) return Vector3(0);
  const btRigidBody& b = *_node->body;
  // Bullet adds the cross product of spin and offset to the linear velocity. The offset is from
  // the centre of mass but in world axes: a spin of (0, 0, 2) at offset (1, 0, 0) adds (0, 2, 0).
  return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getWorldTransform().getOrigin()));
}

// Only stores a target for the next step, so a second call before it replaces the first. A parked
// or absent body takes no part in steps, so its transform is set directly.
void Rigidbody::MovePosition(const Vector3& p) {
  if (!_node || _node->parked) {
    GetTransform()->SetPosition(p);
    return;
  }
  _node->hasMovePosition = true;
  _node->movePosition = p;
  // The true argument forces the wake-up, as Bullet otherwise ignores activate on kinematic
  // bodies.
  _node->body->activate(true);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  if (!_node || _node->parked) {
    GetTransform()->SetRotation(q);
    return;
  }
  _node->hasMoveRotation = true;
  _node->moveRotation = glm::normalize(q);
  _node->body->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!_node || _isKinematic) return;
  btRigidBody& b = *_node->body;
  const btVector3 f = ToBt(force);
  // Multiplying by mass cancels Bullet's division by it: at mass 2, an acceleration of 3 becomes a
  // force of 6 and still accelerates by 3. Forces add up until the step, while impulses change the
  // velocity at once.
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(f); break;
    case ForceMode::Acceleration: b.applyCentralForce(f * _mass); break;
    case ForceMode::Impulse: b.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b.applyCentralImpulse(f * _mass); break;
  }
  b.activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) { AddForce(Rotation() * localForce, mode); }

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  if (!_node || _isKinematic) return;
  btRigidBody& b = *_node->body;
  // The lever arm runs from the centre of mass, not the transform's origin; a force through the
  // centre gives no spin.
  const btVector3 rel = ToBt(worldPoint) - b.getWorldTransform().getOrigin();
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: b.applyForce(f, rel); break;
    case ForceMode::Acceleration: b.applyForce(f * _mass, rel); break;
    case ForceMode::Impulse: b.applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b.applyImpulse(f * _mass, rel); break;
  }
  b.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!_node || _isKinematic) return;
  btRigidBody& b = *_node->body;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b.applyTorque(t); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
    case ForceMode::Acceleration:
      // Bypasses the inertia tensor, so equal input turns any shape equally. One fixed step's
      // share is added at once: 10 rad/s² with a 0.02 s step adds 0.2 rad/s, so a lasting
      // acceleration needs a call every fixed step.
      b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor() * Time::FixedDeltaTime());
      break;
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor()); break;
  }
  b.activate(true);
}

bool Rigidbody::IsSleeping() const { return _node && _node->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
  if (_node) _node->body->activate(true);
}

void Rigidbody::Sleep() {
  if (!_node) return;
  // Velocities are cleared first so that the body does not resume its old motion when something
  // wakes it.
  _node->body->setLinearVelocity(btVector3(0, 0, 0));
  _node->body->setAngularVelocity(btVector3(0, 0, 0));
  _node->body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine::physics
