/*
 * Forwards a component's calls to PoolManager, using the component's own enum, and to
 * IndependentPoolManager, using an id given by the caller. The test item logs its pool callbacks,
 * which makes the moment of each take and return visible.
 */
#include "foundation/pooling/tests/object_pool_demo.h"

#include <random>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "foundation/pooling/independent_pool_manager.h"
#include "foundation/pooling/pool_manager.h"

namespace foundation::pooling {

engine::GameObject* ObjectPoolDemo::Get() { return PoolManager::Get(poolEnum); }

void ObjectPoolDemo::Return(engine::GameObject* go) { PoolManager::Return(go, poolEnum); }

void ObjectPoolDemo::Clear() { PoolManager::Clear(poolEnum); }

void ObjectPoolDemo::ClearCategory(const std::string& category) { PoolManager::ClearCategory(category); }

void ObjectPoolDemo::ClearAll() {
  PoolManager::ClearAll();
  IndependentPoolManager::ClearAll();
}

void ObjectPoolDemo::IndependentRegister(std::int32_t poolId, engine::GameObject* go) {
  std::uniform_int_distribution<int> number(0, 9999);
  // Drawn from the world's generator and not checked for repeats: two pools may get the same name,
  // but they are told apart by poolId.
  const int suffix = number(engine::World::Current().Random());
  IndependentPoolManager::RegisterObjectPool("Test_" + std::to_string(suffix), poolId, go);
}

void ObjectPoolDemo::IndependentDeregister(std::int32_t poolId) {
  IndependentPoolManager::DeregisterObjectPool(poolId);
}

engine::GameObject* ObjectPoolDemo::IndependentGet(std::int32_t poolId) { return IndependentPoolManager::Get(poolId); }

void ObjectPoolDemo::IndependentReturn(engine::GameObject* go, std::int32_t poolId) {
  IndependentPoolManager::Return(go, poolId);
}

// The item is passed as the log context, so an entry can be traced to the object that was taken.
void ObjectPoolTestItem::OnGetFromPool() { engine::Debug::LogError("OnPoolObjectDequeued", GetGameObject()); }

void ObjectPoolTestItem::OnReturnToPool() { engine::Debug::LogError("OnPoolObjectEnqueued", GetGameObject()); }

}  // namespace foundation::pooling
