/*
 * Connects collider components to the physics world and keeps the simulated shape in step with
 * their fields. Enabling a collider registers it with the current world, and `_node` is its link
 * to the simulation. While that link is null, setters just store their value. Once it exists, a
 * geometry or trigger change rebuilds the shape, and a layer change only refilters it. Loaded
 * shapes are checked in OnAfterDeserialize, which throws before any bad geometry is passed on to
 * the world.
 */
#include "engine/physics/collider.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/internal/bullet_bridge.h"
#include "engine/serialization/json.h"

namespace engine::physics {

// Copies settings only. The node and world pointers stay null and the events start without
// subscribers, so the copy registers itself when it is enabled.
Collider::Collider(const Collider& other)
    : Component(other), _excludeLayers(other._excludeLayers), _isTrigger(other._isTrigger) {}

Collider::~Collider() {
  if (_node && _world) _world->Impl().RemoveCollider(*this);
}

void Collider::OnEnable() {
  Component::OnEnable();
  _world = &World::Current().GetExtension<PhysicsWorld>();
  // A parked node is still attached to its body, so it is revived instead of being added a second
  // time.
  if (_node && _node->parked) _world->Impl().UnparkCollider(*_node);
  else _world->Impl().AddCollider(*this);
}

void Collider::OnDisable() {
  // A collider going inactive with its body's object stays on the parked body.
  detail::ColliderNode* c = _node;
  // The test is on the body's object, not the collider's. Switching off one child collider under
  // an active body removes it, while switching off the body's whole object parks the body with its
  // colliders.
  if (_world && c && c->body && !c->body->rb->GetGameObject()->ActiveInHierarchy()) {
    _world->Impl().ParkBody(*c->body);
    c->parked = true;
  } else if (_world) {
    _world->Impl().RemoveCollider(*this);
  }
  Component::OnDisable();
}

void Collider::OnDestroyed() {
  Component::OnDestroyed();
  // Also takes out a node that OnDisable left parked. Clearing the world afterwards keeps the
  // destructor from removing the collider again.
  if (_world) _world->Impl().RemoveCollider(*this);
  _world = nullptr;
}

void Collider::SetIsTrigger(bool trigger) {
  if (_isTrigger == trigger) return;
  _isTrigger = trigger;
  if (_node) _world->Impl().RebuildCollider(*_node);
}

void Collider::SetExcludeLayers(LayerMask layers) {
  if (_excludeLayers == layers) return;
  _excludeLayers = layers;
  if (_node) _world->Impl().RefilterCollider(*_node);
}

Rigidbody* Collider::AttachedRigidbody() const {
  // In the simulation the node knows the answer. Otherwise the search starts at the collider's own
  // object and climbs, so the nearest Rigidbody wins.
  if (_node) return _node->body ? _node->body->rb : nullptr;
  for (const Transform* t = GetTransform(); t; t = t->Parent())
    if (auto* rb = t->GetGameObject()->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

GameObject* Collider::RootObject() const {
  Transform* t = GetTransform();
  return t ? t->Root()->GetGameObject() : nullptr;
}

void Collider::GeometryChanged() {
  if (_node) _world->Impl().RebuildCollider(*_node);
}

void BoxCollider::SetCenter(const Vector3& c) {
  _center = c;
  GeometryChanged();
}
void BoxCollider::SetSize(const Vector3& s) {
  _size = s;
  GeometryChanged();
}
void SphereCollider::SetCenter(const Vector3& c) {
  _center = c;
  GeometryChanged();
}
void SphereCollider::SetRadius(float r) {
  _radius = r;
  GeometryChanged();
}
void CapsuleCollider::SetCenter(const Vector3& c) {
  _center = c;
  GeometryChanged();
}
void CapsuleCollider::SetRadius(float r) {
  _radius = r;
  GeometryChanged();
}
void CapsuleCollider::SetHeight(float h) {
  _height = h;
  GeometryChanged();
}
void CapsuleCollider::SetDirection(int axis) {
  // Checked before the assignment, so a rejected axis leaves the capsule as it was.
  if (axis < 0 || axis > 2) throw ArgumentError("a capsule's direction is 0 (x), 1 (y) or 2 (z)");
  _direction = axis;
  GeometryChanged();
}

namespace {
void RequireFinite(const Vector3& v, const char* what) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
    throw serialization::SerializationError(std::string(what) + " must be finite");
}
}  // namespace

void BoxCollider::OnAfterDeserialize() {
  RequireFinite(_center, "a box's centre");
  // Written as a negated >= so that NaN fails as well: NaN >= 0 is false, whereas a test for size
  // < 0 would let it through. Zero is accepted.
  if (!(_size.x >= 0 && _size.y >= 0 && _size.z >= 0))
    throw serialization::SerializationError("a box's size must not be negative");
  GeometryChanged();
}

void SphereCollider::OnAfterDeserialize() {
  RequireFinite(_center, "a sphere's centre");
  if (!(_radius >= 0)) throw serialization::SerializationError("a sphere's radius must not be negative");
  GeometryChanged();
}

void CapsuleCollider::OnAfterDeserialize() {
  RequireFinite(_center, "a capsule's centre");
  if (!(_radius >= 0) || !(_height >= 0))
    throw serialization::SerializationError("a capsule's radius and height must not be negative");
  if (_direction < 0 || _direction > 2)
    throw serialization::SerializationError("a capsule's direction is 0 (x), 1 (y) or 2 (z)");
  GeometryChanged();
}

void MeshCollider::OnAfterDeserialize() {
  if (_indices.size() % 3 != 0) throw serialization::SerializationError("a mesh needs three indices per triangle");
  // With 3 vertices the valid indices are 0 to 2, so 3 or -1 fails the load. An empty mesh passes.
  for (int i : _indices)
    if (i < 0 || static_cast<std::size_t>(i) >= _vertices.size())
      throw serialization::SerializationError("a mesh index names no vertex");
  GeometryChanged();
}

void MeshCollider::SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
  // Both checks run on the arguments before the members are touched, so a throw leaves the
  // previous mesh in place.
  if (indices.size() % 3 != 0) throw ArgumentError("a mesh needs three indices per triangle");
  for (int i : indices)
    if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) throw ArgumentError("a mesh index names no vertex");
  _vertices = std::move(vertices);
  _indices = std::move(indices);
  GeometryChanged();
}

}  // namespace engine::physics
