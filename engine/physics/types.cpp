/*
 * Hands the body class and the four concrete collider classes to the shared type registry in one
 * call.
 */
#include "engine/physics/types.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/serialization/type_registry.h"

namespace engine::physics {

void RegisterPhysicsTypes() {
  serialization::TypeRegistry::Instance()
      .RegisterAll<Rigidbody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider>();
}

}  // namespace engine::physics
