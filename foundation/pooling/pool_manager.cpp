/*
 * Keeps one pool per enum for the current world and routes Get and Return to it. The state lives
 * in a world extension and is set up on first use through Managed. Pools with an initial size are
 * made at once, others on their first Get. After a scene load, entries of destroyed pools are
 * dropped, and pools that share an identity are merged into one.
 */
#include "foundation/pooling/pool_manager.h"

#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "foundation/pooling/pool_container.h"
#include "foundation/scriptable/ordered_dictionary.h"

namespace foundation::pooling {

using engine::Debug;
using engine::GameObject;
using engine::Ref;

namespace {

// The dictionary holds Refs, so the entry of a destroyed pool stays but reads as null until
// CheckNullPools removes it.
struct ManagerState {
  bool initialized = false;
  scriptable::OrderedDictionary<PoolEnum, Ref<BasicObjectPool>> pools;
  Ref<GameObject> poolParent;
  engine::Subscription sceneLoaded;
};

// Gives the state without setting it up, for Initialize itself and for Cleanup, which should not
// build pools just to unsubscribe.
ManagerState& RawManaged() { return engine::World::Current().GetExtension<ManagerState>(); }

ManagerState& Managed() {
  ManagerState& state = RawManaged();
  if (!state.initialized) PoolManager::Initialize();
  return state;
}

engine::Transform* PoolParent(ManagerState& state) {
  // Made again when it went with its scene, so new pools never hang under a dying object.
  GameObject* parent = state.poolParent.Get();
  if (!parent || parent->IsDestroyPending()) {
    parent = GameObject::Create("PoolParent");
    state.poolParent = parent;
  }
  return parent->GetTransform();
}

}  // namespace

void PoolManager::Initialize() {
  ManagerState& state = RawManaged();
  if (state.initialized) return;
  // Set before the pools are made, because InitializeObjectPool calls Managed, which would
  // otherwise start Initialize again without end.
  state.initialized = true;
  state.pools.Clear();
  state.sceneLoaded = engine::World::Current().Scenes().sceneLoaded.SubscribeScoped(
      [](engine::Scene* scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
  InitializePools();
}

// Null means either that the enum has no entry or that its pool was destroyed.
BasicObjectPool* PoolManager::FindPool(const PoolEnum& poolEnum) {
  const Ref<BasicObjectPool>* found = Managed().pools.Find(poolEnum);
  return found ? found->Get() : nullptr;
}

GameObject* PoolManager::Get(const PoolEnum& poolEnum) {
  // A pool destroyed with its scene before the next load dropped it is made again.
  BasicObjectPool* pool = FindPool(poolEnum);
  if (!pool) pool = InitializeObjectPool(&poolEnum);
  return pool ? pool->Get() : nullptr;
}

// Unlike Get, this does not make a missing pool: the object is logged and destroyed, so it is not
// left loose in the scene.
void PoolManager::Return(GameObject* poolObject, const PoolEnum& poolEnum) {
  if (!poolObject) return;
  if (BasicObjectPool* pool = FindPool(poolEnum)) {
    pool->Return(poolObject);
    return;
  }
  Debug::LogError("Object pool not found for enum '" + poolEnum.UniqueIdentifier() + "'. Destroying " +
                  poolObject->Name() + ".");
  engine::Object::Destroy(poolObject);
}

void PoolManager::Clear(const PoolEnum& poolEnum) {
  ManagerState& state = Managed();
  const Ref<BasicObjectPool>* found = state.pools.Find(poolEnum);
  if (!found) return;
  // Read before Remove, since found points into the dictionary.
  BasicObjectPool* pool = found->Get();
  state.pools.Remove(poolEnum);
  if (pool) {
    pool->Clear();
    engine::Object::Destroy(pool->GetGameObject());
  }
}

void PoolManager::ClearCategory(const std::string& poolCategory) {
  // The matching keys are copied first, because Clear removes entries from the dictionary being
  // walked.
  std::vector<PoolEnum> matching;
  for (const auto& [poolEnum, pool] : Managed().pools)
    if (poolEnum.Category() == poolCategory) matching.push_back(poolEnum);
  for (const PoolEnum& poolEnum : matching) Clear(poolEnum);
}

void PoolManager::ClearAll() {
  std::vector<PoolEnum> all;
  for (const auto& [poolEnum, pool] : Managed().pools) all.push_back(poolEnum);
  for (const PoolEnum& poolEnum : all) Clear(poolEnum);
  Managed().pools.Clear();
}

BasicObjectPool* PoolManager::InitializeObjectPool(const PoolEnum* poolEnum) {
  if (!poolEnum) {
    Debug::LogError("Pool enum to initialize is null");
    return nullptr;
  }
  ManagerState& state = Managed();
  // An enum the container does not list gets no pool (and no empty pool object).
  PoolContainer* container = PoolContainer::Instance();
  const Ref<PoolItem>* item = container ? container->poolObjectDictionary.Find(*poolEnum) : nullptr;
  if (!item || !*item) {
    Debug::LogError("Cannot make the pool of " + poolEnum->UniqueIdentifier() +
                    (container ? ": PoolContainer has no pool item for it" : ": PoolContainer not found"));
    return nullptr;
  }
  GameObject* holder = GameObject::Create(poolEnum->UniqueIdentifier() + "_Pool", PoolParent(state));
  auto* pool = holder->AddComponent<BasicObjectPool>();
  pool->Initialize(*poolEnum);
  state.pools.Set(*pool->PoolEnum(), pool);
  return pool;
}

void PoolManager::InitializePools() {
  ManagerState& state = RawManaged();
  state.poolParent = GameObject::Create("PoolParent");
  PoolContainer* container = PoolContainer::Instance();
  if (!container) return;
  std::vector<PoolEnum> toMake;
  // An initial size of 0 puts the pool off until its first Get: of items sized 5, 0 and 2, two
  // pools are made here.
  for (const auto& [poolEnum, item] : container->poolObjectDictionary)
    if (item && item->initialPoolSize > 0) toMake.push_back(poolEnum);
  for (const PoolEnum& poolEnum : toMake) InitializeObjectPool(&poolEnum);
}

void PoolManager::OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode) {
  (void)scene;
  (void)mode;
  CheckNullPools();
  MergeAllPools();
}

void PoolManager::CheckNullPools() {
  ManagerState& state = Managed();
  std::vector<PoolEnum> gone;
  for (const auto& [poolEnum, pool] : state.pools)
    if (!pool) gone.push_back(poolEnum);
  for (const PoolEnum& poolEnum : gone) state.pools.Remove(poolEnum);
}

// Makes one pool out of those with the same identity, wherever in the world they are. The first
// one found is the target. If the search gives A1, B1, A2, the groups are A1 with A2, and B1
// alone; A2's free items move to A1 and A2's object is destroyed. Items in use are not moved, but
// a later Return by enum puts them into the target.
void PoolManager::MergeAllPools() {
  ManagerState& state = Managed();
  // Groups by identity text, in the order the pools are found.
  std::vector<std::vector<BasicObjectPool*>> groups;
  std::unordered_map<std::string, std::size_t> groupOf;
  for (BasicObjectPool* pool : engine::World::Current().FindObjectsOfType<BasicObjectPool>()) {
    const pooling::PoolEnum* poolEnum = pool->PoolEnum();
    if (!poolEnum || poolEnum->Category().empty()) continue;
    auto [it, added] = groupOf.emplace(poolEnum->UniqueIdentifier(), groups.size());
    if (added) groups.emplace_back();
    groups[it->second].push_back(pool);
  }
  for (const auto& group : groups) {
    BasicObjectPool* target = group.front();
    for (std::size_t i = 1; i < group.size(); ++i) {
      TransferPool(group[i], target);
      // TransferPool returns early for an empty source and leaves it standing, so the object is
      // destroyed here too.
      engine::Object::Destroy(group[i]->GetGameObject());
    }
    // Done for groups of one as well, which is how a pool that arrived with a scene becomes known
    // to Get.
    state.pools.Set(*target->PoolEnum(), target);
  }
}

void PoolManager::TransferPool(BasicObjectPool* fromPool, BasicObjectPool* toPool) {
  if (!fromPool || !toPool || fromPool->Size() == 0) return;
  // Without this test the loop below would take items from a pool and put them back into it
  // forever.
  if (fromPool == toPool) {
    Debug::LogError("Object pools are the same - " + fromPool->GetGameObject()->Name() + ", " +
                    toPool->GetGameObject()->Name());
    return;
  }
  // Size decides when to stop, not a null from Get, because Get makes new items once none is free.
  while (fromPool->Size() > 0) {
    GameObject* item = fromPool->Get(static_cast<engine::Transform*>(nullptr));
    if (!item) break;
    toPool->Return(item);
    // Registers the item with its new pool, so that pool can find its callbacks and can destroy it
    // in Clear even while it is in use.
    toPool->CachePoolObject(item);
  }
  engine::Object::Destroy(fromPool->GetGameObject());
}

// Only stops the reaction to scene loads; the pools and their entries stay.
void PoolManager::Cleanup() { RawManaged().sceneLoaded.Reset(); }

void PoolManager::InitializeObjectPoolTest() { InitializeObjectPool(&EnemyPool::Zombie); }

}  // namespace foundation::pooling
