#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/core/game_object.h"
#include "engine/core/type_name.h"
#include "foundation/pooling/pool_enum.h"
#include "foundation/scriptable/serialized_dictionary.h"

namespace foundation::pooling {

// How one enum-keyed pool is made.
class PoolItem : public engine::assets::DataAsset {
 public:
  PoolItem() = default;

  PoolEnum type;
  // The object template: set in code, or built from prefabAddress on first use.
  engine::Ref<engine::GameObject> prefab;
  // A prefab's content address; its live template (built once, inactive, kept across scene
  // loads) is what the pool copies.
  std::string prefabAddress;
  std::int32_t initialPoolSize = 0;
  std::int32_t poolIncreaseSize = 1;
  std::int32_t maxPoolSize = 0;
  bool activatePoolCallbacks = false;

  template <class V>
  void VisitFields(V& v) {
    v("type", type);
    v("prefabAddress", prefabAddress);
    v("initialPoolSize", initialPoolSize);
    v("poolIncreaseSize", poolIncreaseSize);
    v("maxPoolSize", maxPoolSize);
    v("activatePoolCallbacks", activatePoolCallbacks);
  }

  // The template to copy: prefab, else the live template of prefabAddress; none (logged) when
  // the address names no loadable prefab.
  engine::GameObject* Template();
};

// A named group of pool items, for authoring.
class PoolCategory : public engine::assets::DataAsset {
 public:
  PoolCategory() = default;

  std::string categoryType;
  std::vector<engine::Ref<PoolItem>> poolItemList;

  template <class V>
  void VisitFields(V& v) {
    v("categoryType", categoryType);
  }
};

// Pool items by enum.
class PoolObjectDictionary : public scriptable::SerializedDictionary<PoolEnum, engine::Ref<PoolItem>> {
 public:
  PoolObjectDictionary() = default;
};

}  // namespace foundation::pooling

ENGINE_TYPE_NAME(foundation::pooling::PoolItem, "Foundation.Pooling.PoolItem");
ENGINE_TYPE_NAME(foundation::pooling::PoolCategory, "Foundation.Pooling.PoolCategory");
