/*
 * Forwards each free function to the PhysicsWorld of the current engine World, so game code needs
 * no reference to it. Nothing is stored here: World() is resolved again on each call, and
 * filtering, limits and errors are those of the PhysicsWorld methods. Query defaults are repeated
 * in these signatures, so a changed default must be changed in both places.
 */
#pragma once
#include "engine/physics/physics_world.h"

namespace engine::physics {

// The current World's simulation, shaped as game code calls it (Physics::Raycast(...)).
namespace Physics {
// Looks up the current World's PhysicsWorld extension each time. A kept reference would go on
// naming the old simulation after the current World changes. Inside this namespace the name hides
// engine::World, so the definition spells that one out in full.
PhysicsWorld& World();

inline Vector3 Gravity() { return World().Gravity(); }
// Wakes the bodies too, so that sleeping ones respond to the new value.
inline void SetGravity(const Vector3& g) { World().SetGravity(g); }
inline bool QueriesHitTriggers() { return World().QueriesHitTriggers(); }
inline void SetQueriesHitTriggers(bool hit) { World().SetQueriesHitTriggers(hit); }
// Works both ways and throws ArgumentError outside 0 to 31: for layers 3 and 8 it changes bit 8 of
// row 3 and bit 3 of row 8, then refilters everything.
inline void IgnoreLayerCollision(int a, int b, bool ignore = true) { World().IgnoreLayerCollision(a, b, ignore); }
inline bool GetIgnoreLayerCollision(int a, int b) { return World().GetIgnoreLayerCollision(a, b); }
inline void SyncTransforms() { World().SyncTransforms(); }

// The hit is written only when the result is true; after a miss it keeps its earlier contents.
inline bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                    float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = DefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
  return World().Raycast(origin, direction, hit, maxDistance, mask, triggers);
}
inline bool Raycast(const Vector3& origin, const Vector3& direction,
                    float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = DefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
  RaycastHit hit;
  return World().Raycast(origin, direction, hit, maxDistance, mask, triggers);
}
inline bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, LayerMask mask = DefaultRaycastLayers,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
  return World().Linecast(start, end, hit, mask, triggers);
}
inline bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                       float maxDistance = std::numeric_limits<float>::infinity(),
                       LayerMask mask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
  return World().SphereCast(origin, radius, direction, hit, maxDistance, mask, triggers);
}
// Unlike the rays, overlaps default to all layers, layer 2 included. Entries past the returned
// count are left as they were.
inline int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                 LayerMask mask = AllLayers,
                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
  return World().OverlapSphereNonAlloc(center, radius, results, mask, triggers);
}
// Here the orientation follows the buffer, while OverlapBox takes it straight after the half
// extents.
inline int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                              const Quaternion& orientation = Quaternion(1, 0, 0, 0), LayerMask mask = AllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
  return World().OverlapBoxNonAlloc(center, halfExtents, results, orientation, mask, triggers);
}
inline std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, LayerMask mask = AllLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
  return World().OverlapSphere(center, radius, mask, triggers);
}
inline std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                         const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                                         LayerMask mask = AllLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
  return World().OverlapBox(center, halfExtents, orientation, mask, triggers);
}
}  // namespace Physics

}  // namespace engine::physics
