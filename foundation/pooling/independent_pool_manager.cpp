#include "foundation/pooling/independent_pool_manager.h"

#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace foundation::pooling {

using engine::Debug;
using engine::GameObject;
using engine::Ref;
using engine::Transform;

namespace {

struct PoolState {
  // By id, in registration order; a pool destroyed with its scene stays registered (as null)
  // until its id is deregistered.
  std::vector<std::pair<std::int32_t, Ref<ObjectPoolLowLevel>>> pools;
  Ref<Transform> poolParent;
};

PoolState& Independent() { return engine::World::Current().GetExtension<PoolState>(); }

std::pair<std::int32_t, Ref<ObjectPoolLowLevel>>* Find(PoolState& state, std::int32_t poolId) {
  for (auto& entry : state.pools)
    if (entry.first == poolId) return &entry;
  return nullptr;
}

void LogUnknownId(std::int32_t poolId) {
  Debug::LogError("_poolDictionary don't have this id: " + std::to_string(poolId));
}

// The registered pool of an id, with the manager's log lines when there is none.
ObjectPoolLowLevel* ExistingPool(std::int32_t poolId) {
  auto* entry = Find(Independent(), poolId);
  if (!entry) {
    LogUnknownId(poolId);
    return nullptr;
  }
  ObjectPoolLowLevel* pool = entry->second.Get();
  if (!pool) Debug::LogError("objectPool is null");
  return pool;
}

void ClearAndDestroy(ObjectPoolLowLevel* pool) {
  pool->Clear();
  // The holder object was made for the pool; leaving it would pile up empty objects.
  engine::Object::Destroy(pool->GetGameObject());
}

}  // namespace

Transform* IndependentPoolManager::PoolParent() {
  auto& state = Independent();
  Transform* parent = state.poolParent.Get();
  if (!parent || parent->IsDestroyPending()) {
    parent = GameObject::Create("_IndependentPoolParent")->GetTransform();
    state.poolParent = parent;
  }
  return parent;
}

void IndependentPoolManager::RegisterObjectPool(const std::string& poolName, std::int32_t poolId,
                                                GameObject* gameObject, std::optional<PoolObjectProperties> properties,
                                                Transform* specificPoolParent) {
  if (!gameObject) {
    Debug::LogError("gameObject null");
    return;
  }
  auto& state = Independent();
  if (Find(state, poolId)) {
    Debug::LogError("_poolDictionary already have this id: " + std::to_string(poolId));
    return;
  }
  const PoolObjectProperties props = properties.value_or(PoolObjectProperties{});
  GameObject* holder = GameObject::Create(poolName);
  auto* pool = holder->AddComponent<ObjectPoolLowLevel>();
  pool->Initialize(props.initialSize, props.poolIncreaseSize, props.maxPoolSize, props.poolOptions, gameObject);
  state.pools.emplace_back(poolId, pool);
  holder->GetTransform()->SetParent(specificPoolParent ? specificPoolParent : PoolParent(), true);
}

void IndependentPoolManager::DeregisterObjectPool(std::int32_t poolId) {
  auto& state = Independent();
  auto* entry = Find(state, poolId);
  if (!entry) {
    LogUnknownId(poolId);
    return;
  }
  if (ObjectPoolLowLevel* pool = entry->second.Get()) ClearAndDestroy(pool);
  std::erase_if(state.pools, [poolId](const auto& e) { return e.first == poolId; });
}

GameObject* IndependentPoolManager::Get(std::int32_t poolId) {
  ObjectPoolLowLevel* pool = ExistingPool(poolId);
  return pool ? pool->Take(nullptr, nullptr, nullptr) : nullptr;
}

GameObject* IndependentPoolManager::Get(std::int32_t poolId, Transform* parent) {
  ObjectPoolLowLevel* pool = ExistingPool(poolId);
  return pool ? pool->Take(parent, nullptr, nullptr) : nullptr;
}

GameObject* IndependentPoolManager::Get(std::int32_t poolId, const engine::Vector3& position,
                                        const engine::Quaternion& rotation, Transform* parent) {
  ObjectPoolLowLevel* pool = ExistingPool(poolId);
  return pool ? pool->Take(parent, &position, &rotation) : nullptr;
}

void IndependentPoolManager::Return(GameObject* poolObject, std::int32_t poolId) {
  if (ObjectPoolLowLevel* pool = ExistingPool(poolId)) pool->Return(poolObject);
}

void IndependentPoolManager::ClearAll() {
  auto& state = Independent();
  auto pools = std::move(state.pools);
  state.pools.clear();
  for (auto& [id, ref] : pools)
    if (ObjectPoolLowLevel* pool = ref.Get()) ClearAndDestroy(pool);
  if (Transform* parent = state.poolParent.Get()) engine::Object::Destroy(parent->GetGameObject());
  state.poolParent.Reset();
}

}  // namespace foundation::pooling
