#pragma once
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/type_name.h"
#include "foundation/pooling/pool_enum.h"
#include "foundation/pooling/pool_options.h"

namespace foundation::pooling {

// The package's demo: forwards to the two managers.
class ObjectPoolDemo : public engine::Component {
 public:
  ObjectPoolDemo() = default;
  ENGINE_CLONEABLE(ObjectPoolDemo)

  PoolEnum poolEnum;

  engine::GameObject* Get();
  void Return(engine::GameObject* go);
  void Clear();
  void ClearCategory(const std::string& category);
  // Clears both managers.
  void ClearAll();
  // Registers go under a pool named "Test_" and a random number from 0 to 9999, default settings.
  void IndependentRegister(std::int32_t poolId, engine::GameObject* go);
  void IndependentDeregister(std::int32_t poolId);
  engine::GameObject* IndependentGet(std::int32_t poolId);
  void IndependentReturn(engine::GameObject* go, std::int32_t poolId);

  template <class V>
  void VisitFields(V& v) {
    v("poolEnum", poolEnum);
  }
};

// A demo item that reports its pool callbacks as errors, so they stand out in the console.
class ObjectPoolTestItem : public engine::Component, public IPoolCallbacks {
 public:
  ObjectPoolTestItem() = default;
  ENGINE_CLONEABLE(ObjectPoolTestItem)

  void OnGetFromPool() override;
  void OnReturnToPool() override;
};

}  // namespace foundation::pooling

ENGINE_TYPE_NAME(foundation::pooling::ObjectPoolDemo, "Foundation.Pooling.ObjectPoolDemo");
ENGINE_TYPE_NAME(foundation::pooling::ObjectPoolTestItem, "Foundation.Pooling.ObjectPoolTestItem");
