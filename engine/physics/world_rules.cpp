// Who may touch whom, and finding our records from Bullet's objects.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/internal/bullet_bridge.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics::detail {
// Both sides must agree: each collider's mask has to hold the other's layer bit. Two colliders of
// one body never touch, and the null test keeps two bodiless colliders from counting as one body.
bool WorldImpl::CollidersMayTouch(const ColliderNode& a, const ColliderNode& b) {
  if (a.body && a.body == b.body) return false;
  // The body's excluded layers are taken out on each call: accept 0b0110 with 0b0010 excluded
  // leaves 0b0100.
  const std::uint32_t acceptA = a.body ? a.accept & ~a.body->rb->ExcludeLayers().value : a.accept;
  const std::uint32_t acceptB = b.body ? b.accept & ~b.body->rb->ExcludeLayers().value : b.accept;
  return (acceptA & Bit(b.layer)) && (acceptB & Bit(a.layer));
}

bool WorldImpl::ObjectsMayTouch(const ObjectInfo& a, const ObjectInfo& b) {
  if (a.body && a.body == b.body) return false;
  if (!a.dynamic && !b.dynamic) {
    // Static and kinematic things only meet through triggers, and one side must move.
    if (!a.trigger && !b.trigger) return false;
    // Two static triggers never pair, while a static trigger and a kinematic body go on to the
    // layer test.
    if (!a.body && !b.body) return false;
  }
  return (a.layerBits & b.acceptBits) && (b.layerBits & a.acceptBits);
}

ColliderNode* WorldImpl::ColliderAt(const btCollisionObject* object, int childIndex) const {
  if (!object) return nullptr;
  auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
  if (!info) return nullptr;
  // An object made for a single collider answers directly. Otherwise childIndex picks the part of
  // the body's compound shape whose user pointer leads back to the ColliderNode.
  if (info->collider) return info->collider;
  if (!info->body || childIndex < 0) return nullptr;
  const btCompoundShape* compound = info->body->compound.get();
  if (childIndex >= compound->getNumChildShapes()) return nullptr;
  return static_cast<ColliderNode*>(compound->getChildShape(childIndex)->getUserPointer());
}

bool WorldImpl::QueryAccepts(const ColliderNode& c, std::uint32_t mask, QueryTriggerInteraction q) const {
  if (!(mask & Bit(c.layer))) return false;
  if (c.collider->IsTrigger() && !HitsTriggers(q)) return false;
  return true;
}

btRigidBody* BulletBody(const Rigidbody& rb) {
  BodyNode* n = WorldImpl::Node(rb);
  return n ? n->body.get() : nullptr;
}

ColliderNode* NodeOf(const Collider& c) { return WorldImpl::Node(c); }

// Listeners are told apart by their user pointer alone: RemoveRemovalListener drops every entry
// with that pointer, so adding one user twice needs a single removal. Adding throws for a body
// without a node, while removing then does nothing.
void AddRemovalListener(Rigidbody& rb, void* user, void (*fn)(void* user)) {
  BodyNode* n = WorldImpl::Node(rb);
  if (!n) throw InvalidOperationError("the Rigidbody is not in the simulation");
  n->removalListeners.push_back({user, fn});
}

void RemoveRemovalListener(Rigidbody& rb, void* user) {
  BodyNode* n = WorldImpl::Node(rb);
  if (!n) return;
  std::erase_if(n->removalListeners, [user](const BodyNode::RemovalListener& l) { return l.user == user; });
}

}  // namespace engine::physics::detail
