/*
 * Flattens the authored categories into one lookup by enum, passing over null categories and null
 * items.
 */
#include "foundation/pooling/pool_container.h"

namespace foundation::pooling {

void PoolContainer::ReCreatePoolObjectDictionary() {
  // Emptied first, so an item removed from its category loses its key.
  poolObjectDictionary.Clear();
  for (const auto& category : poolCategoryList) {
    if (!category) continue;
    for (const auto& item : category->poolItemList)
      if (item) poolObjectDictionary.Set(PoolEnum(item->type), item);
  }
}

}  // namespace foundation::pooling
