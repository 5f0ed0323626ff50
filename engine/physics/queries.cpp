/*
 * Answers ray, sphere sweep and overlap queries against the Bullet world. Filtering has two
 * stages: a coarse test per collision object before its shapes are tested, then an exact test per
 * collider on each result Bullet reports. Rays and sweeps share one closest-hit callback and
 * FillHit, and Linecast runs through Raycast. Overlaps place a temporary probe object and collect
 * distinct colliders into a buffer; the vector versions supply a buffer sized from the collider
 * count.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/internal/bullet_bridge.h"

namespace engine::physics {
namespace {
using detail::ColliderNode;
using detail::FromBt;
using detail::ObjectInfo;
using detail::ToBt;
using detail::WorldImpl;

// Rays of unlimited length stop at the edge of the simulated area.
constexpr float kLongestRay = 100000.0f;

// An endless ray needs a finite end, since infinity times a zero direction component is NaN.
// Infinity becomes 100000, 250000 is cut to 100000, and 50 stays 50.
float ClampDistance(float d) { return std::isfinite(d) ? std::min(d, kLongestRay) : kLongestRay; }

// Object-level cut before the shapes are tested: some collider of it must be on the mask.
bool ObjectMayMatch(const btBroadphaseProxy* proxy, std::uint32_t mask, bool triggers) {
  auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
  // Without this record an object can't be traced back to a collider.
  if (!info) return false;
  if (info->collider && info->trigger && !triggers) return false;
  // An own object stands for one collider, so its layer decides here: with layer 3 its bit is 8,
  // and a mask of 7 rejects it before any shape test.
  if (info->collider) return (info->layerBits & mask) != 0;
  return true;  // a body: its colliders are told apart per child
}

void FillHit(RaycastHit& hit, ColliderNode& c, const btVector3& point, const btVector3& normal, float distance) {
  hit.point = FromBt(point);
  // A zero normal is passed on unchanged, because normalizing it would divide by zero.
  hit.normal = FromBt(normal.fuzzyZero() ? normal : normal.normalized());
  hit.distance = distance;
  hit.collider = c.collider;
  hit.rigidbody = c.body ? c.body->rb : nullptr;
  // For a collider that moves with a body this is the body's transform, even if the collider sits
  // on another object.
  hit.transform = hit.rigidbody ? hit.rigidbody->GetTransform() : c.collider->GetTransform();
}

// Bullet names this member differently in its ray and sweep results; the two overloads let one
// template serve both.
const btCollisionObject* HitObject(const btCollisionWorld::LocalRayResult& r) { return r.m_collisionObject; }
const btCollisionObject* HitObject(const btCollisionWorld::LocalConvexResult& r) { return r.m_hitCollisionObject; }

// The closest hit of a ray or a sweep among the colliders the query accepts.
template <class Closest, class LocalResult>
struct ClosestCallback final : Closest {
  ClosestCallback(const WorldImpl& w, const btVector3& from, const btVector3& to, std::uint32_t mask,
                  QueryTriggerInteraction q)
      : Closest(from, to), world(w), mask(mask), q(q), triggers(w.HitsTriggers(q)) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectMayMatch(proxy, mask, triggers); }
  // The returned fraction tells Bullet how far it still has to look. Rejected hits must therefore
  // leave it alone, or they would hide accepted colliders behind them. If a rejected hit comes at
  // 0.2 while the closest is 1.0, the search still runs to 1.0; an accepted hit at 0.5 then
  // shortens it to 0.5.
  btScalar addSingleResult(LocalResult& r, bool normalInWorldSpace) override {
    // Bullet reports a compound's child index through the triangle index. The info pointer is null
    // for a plain shape, which gives -1.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderNode* c = world.ColliderAt(HitObject(r), child);
    if (!c || !world.QueryAccepts(*c, mask, q)) return this->m_closestHitFraction;
    hitCollider = c;
    return Closest::addSingleResult(r, normalInWorldSpace);
  }
  const WorldImpl& world;
  std::uint32_t mask;
  QueryTriggerInteraction q;
  // Settled once per query from q and the world's setting, for the object-level test.
  bool triggers;
  ColliderNode* hitCollider = nullptr;
};

using RayCallback = ClosestCallback<btCollisionWorld::ClosestRayResultCallback, btCollisionWorld::LocalRayResult>;
using SweepCallback =
    ClosestCallback<btCollisionWorld::ClosestConvexResultCallback, btCollisionWorld::LocalConvexResult>;

// Gathers colliders from contact points. Bullet reports points, not colliders, so the same
// collider can arrive several times and is stored once.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const WorldImpl& w, const btCollisionObject* probe, std::span<Collider*> out, std::uint32_t mask,
                  QueryTriggerInteraction q)
      : world(w), probe(probe), out(out), mask(mask), q(q), triggers(w.HitsTriggers(q)) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // Once the buffer is full, the remaining objects are skipped before their shapes are tested.
    if (static_cast<std::size_t>(count) >= out.size()) return false;
    return ObjectMayMatch(proxy, mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points of shapes that are near but still apart, with a positive
    // distance. Exact touching, at 0, counts as an overlap.
    if (cp.getDistance() > 0) return 0;
    // The probe may be either side of the pair, so the object and its child index must be taken
    // from the same, opposite side.
    const bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderNode* c = world.ColliderAt(other, probeFirst ? index1 : index0);
    if (!c || !world.QueryAccepts(*c, mask, q)) return 0;
    // Checked again because a single body with several colliders can fill the buffer after
    // needsCollision let it through.
    if (static_cast<std::size_t>(count) >= out.size()) return 0;
    // A linear search avoids allocating, at a cost that grows with the number of colliders already
    // found.
    for (int i = 0; i < count; ++i)
      if (out[static_cast<std::size_t>(i)] == c->collider) return 0;
    out[static_cast<std::size_t>(count++)] = c->collider;
    return 0;
  }
  const WorldImpl& world;
  const btCollisionObject* probe;
  std::span<Collider*> out;
  std::uint32_t mask;
  QueryTriggerInteraction q;
  bool triggers;
  int count = 0;
};

// The probe is never added to the world and lives only for this call, as does the caller's shape.
// That shape has no user pointer, which ChildShapesMayTouch lets pass, so layers and triggers are
// judged by the callback alone. Results come in the order Bullet meets them, not by distance.
int Overlap(const WorldImpl& w, btCollisionShape& shape, const btTransform& pose, std::span<Collider*> results,
            LayerMask mask, QueryTriggerInteraction q) {
  if (results.empty()) return 0;
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCallback cb(w, &probe, results, mask.value, q);
  w.dynamics->contactTest(&probe, cb);
  return cb.count;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggerInteraction triggers) const {
  const float len = glm::length(direction);
  // Guards the division below; the negated comparison also turns away a NaN distance.
  if (len < 1e-8f || !(maxDistance > 0)) return false;
  const Vector3 dir = direction / len;
  const float dist = ClampDistance(maxDistance);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
  RayCallback cb(*_impl, from, to, mask.value, triggers);
  _impl->dynamics->rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.hitCollider) return false;
  // The fraction runs along the clamped length: 0.25 of a 40 unit ray is a distance of 10.
  FillHit(hit, *cb.hitCollider, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * dist);
  return true;
}

bool PhysicsWorld::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, LayerMask mask,
                            QueryTriggerInteraction triggers) const {
  const Vector3 d = end - start;
  const float len = glm::length(d);
  if (len < 1e-8f) return false;
  // Raycast normalizes d itself, so the length goes in as the limit. From the origin to (3, 0, 4)
  // the limit is 5, and a hit halfway reports 2.5.
  return Raycast(start, d, hit, len, mask, triggers);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) const {
  const float len = glm::length(direction);
  if (len < 1e-8f || !(maxDistance > 0) || !(radius > 0)) return false;
  const Vector3 dir = direction / len;
  const float dist = ClampDistance(maxDistance);
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * dist));
  SweepCallback cb(*_impl, from.getOrigin(), to.getOrigin(), mask.value, triggers);
  _impl->dynamics->convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit() || !cb.hitCollider) return false;
  // The distance is how far the centre travelled, not how far away the point is: a sphere of
  // radius 0.5 sent straight at a wall 10 away reports about 9.5.
  FillHit(hit, *cb.hitCollider, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * dist);
  return true;
}

int PhysicsWorld::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                        LayerMask mask, QueryTriggerInteraction triggers) const {
  // Rejects zero, negative and NaN radii.
  if (!(radius > 0)) return 0;
  btSphereShape sphere(radius);
  return Overlap(*_impl, sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), results, mask, triggers);
}

int PhysicsWorld::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                     const Quaternion& orientation, LayerMask mask,
                                     QueryTriggerInteraction triggers) const {
  // Negative extents are mirrored and flat ones thickened, so the box always has some volume.
  const Vector3 h = glm::max(glm::abs(halfExtents), Vector3(1e-3f));
  btBoxShape box(ToBt(h));
  // Bullet takes the margin out of the box's inside, so it must stay below the smallest half
  // extent: 0.02 gives a margin of 0.01, while 1 gives 0.04.
  box.setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.5f));
  return Overlap(*_impl, box, ToBt(center, orientation), results, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) const {
  // Each collider is listed at most once, so room for all unparked ones is enough.
  std::vector<Collider*> out(static_cast<std::size_t>(std::max(ColliderCount(), 1)));
  // The query fills the full-size buffer first; the resize then cuts off the unused null entries.
  out.resize(static_cast<std::size_t>(OverlapSphereNonAlloc(center, radius, out, mask, triggers)));
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& orientation, LayerMask mask,
                                                QueryTriggerInteraction triggers) const {
  // Sized and trimmed as in OverlapSphere, so this allocates on each call.
  std::vector<Collider*> out(static_cast<std::size_t>(std::max(ColliderCount(), 1)));
  out.resize(static_cast<std::size_t>(OverlapBoxNonAlloc(center, halfExtents, out, orientation, mask, triggers)));
  return out;
}

}  // namespace engine::physics
