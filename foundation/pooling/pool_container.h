#pragma once
#include <vector>

#include "engine/core/type_name.h"
#include "foundation/pooling/pool_item.h"
#include "foundation/utilities/singleton_data_asset.h"

namespace foundation::pooling {

// The enum-keyed pools' settings: the built-in resource "PoolContainer".
class PoolContainer : public utilities::SingletonDataAsset<PoolContainer> {
 public:
  PoolContainer() = default;

  std::vector<engine::Ref<PoolCategory>> poolCategoryList;
  // What PoolManager reads: the item of each enum.
  PoolObjectDictionary poolObjectDictionary;

  // Rebuilds poolObjectDictionary from the categories, in order; a later item of an equal
  // type replaces an earlier one.
  void ReCreatePoolObjectDictionary();
};

}  // namespace foundation::pooling

ENGINE_TYPE_NAME(foundation::pooling::PoolContainer, "Foundation.Pooling.PoolContainer");
