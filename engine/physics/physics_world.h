#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

namespace engine {
class World;
}

namespace engine::physics {

namespace detail {
struct WorldImpl;
}

// The simulation of one engine World.
//
// Finding it: it is a world extension, world.GetExtension<PhysicsWorld>(), so there is exactly
// one per engine World. It is made on first use (a Rigidbody or Collider that is enabled, a
// query or a setting) and it dies with its World. It adds a
// LoopHook::Physics hook that runs Simulate(fixed step) in every fixed step, and a
// LoopHook::AfterPhysics hook (before Update and the cameras) that writes the drawn pose of
// interpolated bodies.
//
// Transforms moved by game code reach the simulation at once (the transform listener); layer
// changes and filter changes refilter at once. Main thread only.
//
// Contact events: after each step the manifold pairs of the step are compared with those of the
// step before. New collider pairs raise Enter, kept ones Stay, lost ones Exit (also when one of
// the two colliders was disabled or destroyed; only colliders still alive receive it). Within a
// step, pairs are delivered ordered by the instance ids of their two colliders; for each pair
// the first collider, its body, then the second collider and its body receive the event.
class PhysicsWorld {
 public:
  // Made by the world (world.GetExtension<PhysicsWorld>()), not by hand.
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  [[nodiscard]] Vector3 Gravity() const;
  void SetGravity(const Vector3& g);
  // Whether queries report triggers when they say UseGlobal (default true).
  [[nodiscard]] bool QueriesHitTriggers() const;
  void SetQueriesHitTriggers(bool hit);
  // When false the Physics hook does not step; Simulate still works (benchmarks, tools).
  [[nodiscard]] bool AutoSimulation() const;
  void SetAutoSimulation(bool on);

  // The collision matrix: by default every layer collides with every layer.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  [[nodiscard]] bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // The layers that a collider on this layer can touch.
  [[nodiscard]] LayerMask GetLayerCollisionMask(int layer) const;

  // Pushes every transform change to the simulation (changes are pushed at once already; kept
  // for callers that say so explicitly).
  void SyncTransforms();
  // Advances the simulation by dt seconds in one step and raises the contact events.
  void Simulate(float dt);

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = DefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, LayerMask mask = DefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                  float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = DefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  // Colliders overlapping the shape, written into the caller's buffer without allocating; the
  // count is at most the buffer's size (further colliders are not reported).
  int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                            LayerMask mask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                         const Quaternion& orientation = Quaternion(1, 0, 0, 0), LayerMask mask = AllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  [[nodiscard]] std::vector<Collider*> OverlapSphere(
      const Vector3& center, float radius, LayerMask mask = AllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;
  [[nodiscard]] std::vector<Collider*> OverlapBox(
      const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation = Quaternion(1, 0, 0, 0),
      LayerMask mask = AllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) const;

  [[nodiscard]] int BodyCount() const;
  [[nodiscard]] int ColliderCount() const;
  [[nodiscard]] World& GetWorld() const;
  // The simulation's own state, for engine libraries built over it (the vehicle kit).
  [[nodiscard]] detail::WorldImpl& Impl() const { return *_impl; }

 private:
  std::unique_ptr<detail::WorldImpl> _impl;
};

}  // namespace engine::physics
