#include "engine/physics/physics_world.h"

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/internal/bullet_bridge.h"
#include "engine/physics/physics.h"

namespace engine::physics {
namespace detail {
namespace {

// Far traffic stays kilometres away from the player; the sweep-and-prune grid covers that.
const btVector3 kWorldMin(-25000, -2000, -25000);
const btVector3 kWorldMax(25000, 5000, 25000);
constexpr unsigned kMaxHandles = 65536;

// Colliders on one body never touch; otherwise both must accept the other's layer.
bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* a = static_cast<const ColliderNode*>(s0->getUserPointer());
  auto* b = static_cast<const ColliderNode*>(s1->getUserPointer());
  if (!a || !b) return true;
  return WorldImpl::CollidersMayTouch(*a, *b);
}

// Bullet expects the mesh as the second object of a contact; swap the point around it when the
// mesh came first.
void AdjustEdgeWithMeshFirst(btManifoldPoint& cp, const btCollisionObjectWrapper* mesh,
                             const btCollisionObjectWrapper* other, int partId, int index) {
  btManifoldPoint t = cp;
  std::swap(t.m_localPointA, t.m_localPointB);
  std::swap(t.m_positionWorldOnA, t.m_positionWorldOnB);
  t.m_normalWorldOnB = -t.m_normalWorldOnB;
  btAdjustInternalEdgeContacts(t, mesh, other, partId, index);
  cp.m_localPointA = t.m_localPointB;
  cp.m_localPointB = t.m_localPointA;
  cp.m_positionWorldOnA = t.m_positionWorldOnB;
  cp.m_positionWorldOnB = t.m_positionWorldOnA;
  cp.m_normalWorldOnB = -t.m_normalWorldOnB;
}

// Smooths contacts on the inner edges of road meshes so sliding bodies do not bounce.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                    const btCollisionObjectWrapper* w1, int partId1, int index1) {
  if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
    btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
  else if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
    AdjustEdgeWithMeshFirst(cp, w0, w1, partId0, index0);
  return true;
}

struct InstallCallbacks {
  InstallCallbacks() {
    gCompoundChildShapePairCallback = ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = ChildShapesMayTouch;
    gContactAddedCallback = OnContactAdded;
  }
};

class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* a = static_cast<const ObjectInfo*>(o0->getUserPointer());
    auto* b = static_cast<const ObjectInfo*>(o1->getUserPointer());
    if (!a || !b) return false;
    return WorldImpl::ObjectsMayTouch(*a, *b);
  }
};

}  // namespace
}  // namespace detail

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(World& world) : _impl(std::make_unique<detail::WorldImpl>()) {
  static detail::InstallCallbacks install;
  auto& w = *_impl;
  w.world = &world;
  w.owner = this;
  std::fill(std::begin(w.matrix), std::end(w.matrix), 0xFFFFFFFFu);
  w.config = std::make_unique<btDefaultCollisionConfiguration>();
  w.dispatcher = std::make_unique<btCollisionDispatcher>(w.config.get());
  w.broadphase = std::make_unique<bt32BitAxisSweep3>(detail::kWorldMin, detail::kWorldMax, detail::kMaxHandles);
  w.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  w.dynamics =
      std::make_unique<btDiscreteDynamicsWorld>(w.dispatcher.get(), w.broadphase.get(), w.solver.get(), w.config.get());
  w.filter = std::make_unique<detail::PairFilter>();
  w.dynamics->getPairCache()->setOverlapFilterCallback(w.filter.get());
  w.dynamics->setGravity(detail::ToBt(w.gravity));
  // Push overlapping bodies apart by position only, never by adding velocity: a body that hit
  // something stays against it instead of drifting off.
  w.dynamics->getSolverInfo().m_splitImpulse = true;
  w.dynamics->getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
  // Static ground does not move: skip its bounds every step.
  w.dynamics->setForceUpdateAllAabbs(false);
  w.physicsHook = world.AddHook(LoopHook::Physics, HookOrder::Physics, [&w] {
    if (w.autoSimulation) w.Step(w.world->GetTime().fixedDeltaTime);
  });
  w.interpolationHook = world.AddHook(LoopHook::AfterPhysics, HookOrder::Physics, [&w] { w.WriteInterpolatedPoses(); });
}

PhysicsWorld::~PhysicsWorld() {
  auto& w = *_impl;
  w.world->RemoveHook(w.physicsHook);
  w.world->RemoveHook(w.interpolationHook);
  // Components normally leave before the world goes; drop whatever is left.
  for (auto& c : w.colliders)
    if (c->object) w.RemoveObject(*c->object);
  for (auto& b : w.bodies)
    if (b->inWorld) w.RemoveObject(*b->body);
  for (auto& c : w.colliders) c->collider->_node = nullptr, c->collider->_world = nullptr;
  for (auto& b : w.bodies) b->rb->_node = nullptr, b->rb->_world = nullptr;
  w.dynamics.reset();
  w.colliders.clear();
  w.unparked.clear();
  w.bodies.clear();
}

PhysicsWorld& Physics::World() { return engine::World::Current().GetExtension<PhysicsWorld>(); }

Vector3 PhysicsWorld::Gravity() const { return _impl->gravity; }

void PhysicsWorld::SetGravity(const Vector3& g) {
  auto& w = *_impl;
  w.gravity = g;
  w.dynamics->setGravity(detail::ToBt(g));
  for (auto& b : w.bodies) {
    if (b->rb->UseGravity() && !b->rb->IsKinematic()) b->body->setGravity(detail::ToBt(g));
    b->body->activate(true);
  }
}

bool PhysicsWorld::QueriesHitTriggers() const { return _impl->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { _impl->queriesHitTriggers = hit; }
bool PhysicsWorld::AutoSimulation() const { return _impl->autoSimulation; }
void PhysicsWorld::SetAutoSimulation(bool on) { _impl->autoSimulation = on; }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) throw ArgumentError("layers must be in the range [0...31]");
  auto& m = _impl->matrix;
  if (ignore) {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  } else {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  }
  _impl->RefilterAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) throw ArgumentError("layers must be in the range [0...31]");
  return (_impl->matrix[a] & (1u << b)) == 0;
}

LayerMask PhysicsWorld::GetLayerCollisionMask(int layer) const {
  if (layer < 0 || layer > 31) throw ArgumentError("layers must be in the range [0...31]");
  return LayerMask(_impl->matrix[layer]);
}

void PhysicsWorld::SyncTransforms() {
  // Moves are pushed as they happen; bring the bounds of everything up to date for queries.
  _impl->dynamics->updateAabbs();
}

void PhysicsWorld::Simulate(float dt) { _impl->Step(dt); }

// Parked bodies and colliders (of inactive objects) are not in the simulation.
int PhysicsWorld::BodyCount() const {
  return static_cast<int>(
      std::count_if(_impl->bodies.begin(), _impl->bodies.end(), [](const auto& b) { return !b->parked; }));
}
int PhysicsWorld::ColliderCount() const {
  return static_cast<int>(
      std::count_if(_impl->colliders.begin(), _impl->colliders.end(), [](const auto& c) { return !c->parked; }));
}
World& PhysicsWorld::GetWorld() const { return *_impl->world; }

}  // namespace engine::physics
