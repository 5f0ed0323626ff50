#pragma once
#include <optional>

#include "engine/core/type_name.h"
#include "foundation/pooling/object_pool_low_level.h"
#include "foundation/pooling/pool_enum.h"
#include "foundation/pooling/pool_item.h"

namespace foundation::pooling {

// A pool made from the PoolContainer entry of a pool enum; PoolManager merges the ones found
// in loaded scenes into one per enum.
class BasicObjectPool : public ObjectPoolLowLevel {
 public:
  BasicObjectPool() = default;

  // The enum of the pool; null until set (from Initialize or a scene file).
  [[nodiscard]] const pooling::PoolEnum* PoolEnum() const { return _poolEnum ? &*_poolEnum : nullptr; }
  [[nodiscard]] pooling::PoolItem* PoolItem() const { return _poolItem.Get(); }

  using ObjectPoolLowLevel::Initialize;
  // Set up from the container's item for poolEnum; null (logged, pool left as it was) when the
  // container or the item is missing.
  BasicObjectPool* Initialize(const pooling::PoolEnum& poolEnum);

  template <class V>
  void VisitFields(V& v) {
    v("_poolEnum", _poolEnum);
  }

 private:
  std::optional<pooling::PoolEnum> _poolEnum;
  engine::Ref<pooling::PoolItem> _poolItem;
};

}  // namespace foundation::pooling

ENGINE_TYPE_NAME(foundation::pooling::BasicObjectPool, "Foundation.Pooling.BasicObjectPool");
