#pragma once
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "foundation/pooling/basic_object_pool.h"
#include "foundation/pooling/pool_enum.h"

namespace foundation::pooling {

// Pools keyed by a pool enum, configured in PoolContainer. After every scene load the pools
// destroyed with their scene are dropped and the BasicObjectPools of the loaded scenes are
// merged into one pool per enum. State is per world; the first call of any operation
// initialises it (the start-up may call Initialize once its first scene is loaded).
class PoolManager {
 public:
  PoolManager() = delete;

  // Once per world: starts watching scene loads and makes the container's pools that have an
  // initial size.
  static void Initialize();

  // An item of the enum's pool, the pool being made when missing; null when it cannot be.
  static engine::GameObject* Get(const PoolEnum& poolEnum);
  // Puts an item back; without a pool for the enum the item is destroyed (logged).
  static void Return(engine::GameObject* poolObject, const PoolEnum& poolEnum);
  // Forgets the enum's pool, clears it and destroys its object.
  static void Clear(const PoolEnum& poolEnum);
  // Clears every pool whose enum has this category.
  static void ClearCategory(const std::string& poolCategory);
  static void ClearAll();

  // Makes the enum's pool under the pools' parent from the container; null (logged) for a null
  // enum or one the container does not list.
  static BasicObjectPool* InitializeObjectPool(const PoolEnum* poolEnum);
  static void InitializePools();
  static void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
  // Drops the pools that were destroyed.
  static void CheckNullPools();
  // Merges the BasicObjectPools of the loaded scenes into one per enum.
  static void MergeAllPools();
  // Moves every free item of fromPool into toPool and destroys fromPool's object.
  static void TransferPool(BasicObjectPool* fromPool, BasicObjectPool* toPool);
  // Stops watching scene loads.
  static void Cleanup();
  static void InitializeObjectPoolTest();

  // The live pool of an enum, or null.
  [[nodiscard]] static BasicObjectPool* FindPool(const PoolEnum& poolEnum);
};

}  // namespace foundation::pooling
