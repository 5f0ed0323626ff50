#include "foundation/pooling/pool_container.h"

#include "engine/serialization/type_registry.h"

ENGINE_REGISTER_TYPE(foundation::pooling::PoolContainer);
ENGINE_REGISTER_TYPE(foundation::pooling::PoolCategory);
ENGINE_REGISTER_TYPE(foundation::pooling::PoolItem);

namespace foundation::pooling {

void PoolContainer::ReCreatePoolObjectDictionary() {
  poolObjectDictionary.Clear();
  for (const auto& category : poolCategoryList) {
    if (!category) continue;
    for (const auto& item : category->poolItemList)
      if (item) poolObjectDictionary.Set(PoolEnum(item->type), item);
  }
}

}  // namespace foundation::pooling
