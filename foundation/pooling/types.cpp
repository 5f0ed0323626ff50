#include "foundation/pooling/types.h"

#include "engine/serialization/type_registry.h"
#include "foundation/pooling/basic_object_pool.h"
#include "foundation/pooling/object_pool_low_level.h"
#include "foundation/pooling/particle_effect_pool.h"
#include "foundation/pooling/pool_container.h"
#include "foundation/pooling/pool_item.h"

namespace foundation::pooling {

void RegisterPoolingTypes() {
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<ObjectPoolLowLevel, BasicObjectPool, PoolContainer, PoolCategory, PoolItem, ParticleEffectPool>();
}

}  // namespace foundation::pooling
