#include "engine/physics/types.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/serialization/type_registry.h"

namespace engine::physics {

void RegisterPhysicsTypes() {
  auto& registry = serialization::TypeRegistry::Instance();
  registry.Register<Rigidbody>();
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<CapsuleCollider>();
  registry.Register<MeshCollider>();
}

}  // namespace engine::physics
