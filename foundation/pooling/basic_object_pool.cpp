#include "foundation/pooling/basic_object_pool.h"

#include "engine/core/log.h"
#include "foundation/pooling/pool_container.h"

namespace foundation::pooling {

BasicObjectPool* BasicObjectPool::Initialize(const pooling::PoolEnum& poolEnum) {
  PoolContainer* container = PoolContainer::Instance();
  if (!container) {
    engine::Debug::LogError("PoolContainer not found in the built-in resources; cannot make the pool of " +
                            poolEnum.UniqueIdentifier());
    return nullptr;
  }
  const auto* found = container->poolObjectDictionary.Find(poolEnum);
  pooling::PoolItem* item = found ? found->Get() : nullptr;
  if (!item) {
    engine::Debug::LogError("PoolContainer has no pool item for " + poolEnum.UniqueIdentifier());
    return nullptr;
  }
  _poolItem = item;
  _poolEnum = item->type;
  ObjectPoolLowLevel::Initialize(item->initialPoolSize, item->poolIncreaseSize, item->maxPoolSize,
                                 item->activatePoolCallbacks ? PoolOptions::TriggerPoolCallbacks : PoolOptions::None,
                                 item->Template());
  return this;
}

}  // namespace foundation::pooling
