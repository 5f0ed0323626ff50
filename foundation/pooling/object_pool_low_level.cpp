/*
 * Hands out copies of a template from a queue and takes them back. The Get overloads go through
 * Take, which pops the oldest free entry and makes a new batch when there is none; Return queues
 * the item again. Two records run side by side: the queue holds candidates for handing out, and
 * the registry holds items known by instance id, in use or not, with their callbacks. Queue
 * entries can go stale, so they are tested with IsFree when they are used. Initialize must run
 * before the first Get, because no item is made without it.
 */
#include "foundation/pooling/object_pool_low_level.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"

namespace foundation::pooling {

using engine::Debug;
using engine::GameObject;
using engine::Transform;

// Counts with IsFree instead of taking the queue's length, since the queue may still hold items
// that were destroyed or moved elsewhere.
int ObjectPoolLowLevel::Size() const {
  return static_cast<int>(
      std::count_if(_poolQueue.begin(), _poolQueue.end(), [this](const auto& ref) { return IsFree(ref.Get()); }));
}

ObjectPoolLowLevel* ObjectPoolLowLevel::Initialize(int initialSize, int poolIncreaseSize, int maxPoolSize,
                                                   PoolOptions poolOptions, GameObject* poolObject) {
  _poolQueue.clear();
  _activeObjectDictionary.clear();
  _activeOrder.clear();
  // The flag, options and template are all set before InstantiatePoolItem, which refuses to work
  // without the flag and the template and whose CachePoolObject reads the options.
  _isInitialized = true;
  _poolOptions = poolOptions;
  _initialSize = initialSize;
  _poolIncreaseSize = poolIncreaseSize;
  _maxPoolSize = maxPoolSize;
  _mainPoolObject = poolObject;
  InstantiatePoolItem(initialSize);
  return this;
}

GameObject* ObjectPoolLowLevel::Get() { return Take(nullptr, nullptr, nullptr); }

GameObject* ObjectPoolLowLevel::Get(Transform* parent) {
  GameObject* item = Take(parent, nullptr, nullptr);
  // Take kept the world pose, so the offset from the new parent is removed here; rotation stays as
  // it was. The item is already active and OnPoolUpdated has been raised by now.
  if (item) item->GetTransform()->SetLocalPosition(engine::Vector3(0, 0, 0));
  return item;
}

GameObject* ObjectPoolLowLevel::Get(const engine::Vector3& position, const engine::Quaternion& rotation,
                                    Transform* parent) {
  return Take(parent, &position, &rotation);
}

GameObject* ObjectPoolLowLevel::Take(Transform* parent, const engine::Vector3* position,
                                     const engine::Quaternion* rotation) {
  GameObject* item = DequeueFree();
  if (!item) {
    // The new batch is trimmed before the second try. With an increase of 5 and a maximum of 3 on
    // an enabled pool, 5 are made, the 2 oldest destroyed, one is taken and 2 stay free.
    InstantiatePoolItem(_poolIncreaseSize);
    item = DequeueFree();
    if (!item) return nullptr;  // already logged: not initialised or no template
  }
  Transform* t = item->GetTransform();
  t->SetParent(parent, true);
  // Placed before it wakes, so its components and physics never see the old pose.
  if (position && rotation) t->SetPositionAndRotation(*position, *rotation);
  // Runs while the item is still inactive, so OnGetFromPool can reset state before the components
  // wake.
  if (_poolOptions == PoolOptions::TriggerPoolCallbacks) TriggerInitializeCallbacks(item);
  item->SetActive(true);
  OnPoolUpdated.Invoke();
  return item;
}

void ObjectPoolLowLevel::Return(GameObject* item) {
  if (!item || !item->IsAlive()) {
    Debug::LogError("Cannot return a destroyed or missing item to the pool " + GetGameObject()->Name());
    return;
  }
  // The parent test catches an ordinary free item without a scan. The queue test catches one
  // returned again from its own OnReturnToPool, when it is queued but not yet moved under the
  // pool.
  if (item->GetTransform()->Parent() == GetTransform() || IsQueued(item)) {
    Debug::LogError(item->Name() + " is already in the pool", item);
    return;
  }
  _poolQueue.emplace_back(item);
  if (_poolOptions == PoolOptions::TriggerPoolCallbacks) TriggerResetCallbacks(item);
  item->SetActive(false);
  item->GetTransform()->SetParent(GetTransform(), true);
  OnPoolUpdated.Invoke();
}

void ObjectPoolLowLevel::Clear() {
  while (!_poolQueue.empty()) {
    GameObject* item = _poolQueue.front().Get();
    _poolQueue.pop_front();
    // An entry another pool has taken over since is that pool's to destroy.
    if (IsFree(item)) engine::Object::Destroy(item);
  }
  // What the queue did not cover is reached through the registry, in the order of registration;
  // this is how items in use are destroyed.
  for (int id : _activeOrder) {
    auto it = _activeObjectDictionary.find(id);
    if (it != _activeObjectDictionary.end()) engine::Object::Destroy(it->second.item.Get());
  }
  _activeObjectDictionary.clear();
  _activeOrder.clear();
  OnPoolUpdated.Invoke();
}

void ObjectPoolLowLevel::InstantiatePoolItem(int count) {
  if (!_isInitialized) {
    Debug::LogError("Pool is not initialized yet");
    return;
  }
  GameObject* poolObject = _mainPoolObject.Get();
  if (!poolObject) {
    Debug::LogError("The template of the pool " + GetGameObject()->Name() + " is missing; no item was made");
    return;
  }
  PruneDeadEntries();
  // A count of 0 or less still makes one item, so Take finds something after growing even when the
  // increase is 0.
  const int n = std::max(count, 1);
  for (int i = 0; i < n; ++i) {
    GameObject* item = GameObject::Instantiate(poolObject, GetTransform());
    _poolQueue.emplace_back(item);
    CachePoolObject(item);
    item->SetActive(false);
  }
  // Raised once for the whole batch, so trimming runs after the last item: 10 made against a
  // maximum of 4 leaves the newest 4.
  OnPoolUpdated.Invoke();
}

void ObjectPoolLowLevel::CachePoolObject(GameObject* item) {
  if (!item) return;
  Entry entry{item, {}};
  if (_poolOptions == PoolOptions::TriggerPoolCallbacks) {
    // The cast finds components that also implement IPoolCallbacks. The owner is stored beside the
    // raw interface pointer so that RunCallbacks can tell when the component is gone.
    for (const auto& c : item->Components()) {
      if (c->IsDestroyPending()) continue;
      if (auto* callbacks = dynamic_cast<IPoolCallbacks*>(c.get())) entry.callbacks.push_back({c.get(), callbacks});
    }
  }
  const int id = item->GetInstanceID();
  auto [it, added] = _activeObjectDictionary.insert_or_assign(id, std::move(entry));
  (void)it;
  // Registering a known item again replaces its callbacks but keeps its place, so an id is in
  // _activeOrder once.
  if (added) _activeOrder.push_back(id);
}

void ObjectPoolLowLevel::TriggerResetCallbacks(GameObject* item) { RunCallbacks(item, false); }

void ObjectPoolLowLevel::TriggerInitializeCallbacks(GameObject* item) { RunCallbacks(item, true); }

void ObjectPoolLowLevel::RunCallbacks(GameObject* item, bool taking) {
  // The entry is looked up again for each callback, since a callback may take or return items
  // of this pool; no copy of the list, so taking an item allocates nothing.
  for (std::size_t i = 0;; ++i) {
    Entry* entry = FindEntry(item);
    if (!entry || i >= entry->callbacks.size()) break;
    // Copied, because the callback may erase the entry that this came from.
    const Callback cb = entry->callbacks[i];
    if (!cb.owner) continue;
    // One failing item component must not leave the item half taken or half returned.
    try {
      if (taking) cb.callbacks->OnGetFromPool();
      else cb.callbacks->OnReturnToPool();
    } catch (const std::exception& e) {
      Debug::LogException(e, cb.owner.Get());
    }
  }
}

void ObjectPoolLowLevel::LimitMaxSize() {
  if (_maxPoolSize < 1) return;
  // Stale entries go first, so the length compared below counts free items only and the front is
  // never null.
  PruneQueue();
  // With 5 free and a maximum of 2, the 3 oldest go. OnPoolUpdated is not raised here, since this
  // method runs from that event and would call itself again.
  while (static_cast<int>(_poolQueue.size()) > _maxPoolSize) {
    GameObject* item = _poolQueue.front().Get();
    _poolQueue.pop_front();
    if (!RemoveEntry(item)) Debug::LogError(item->Name() + " in queue is not referenced in active objects", item);
    Debug::LogError("Max size reached. Destroying " + item->Name(), item);
    engine::Object::Destroy(item);
  }
}

void ObjectPoolLowLevel::OnEnable() {
  engine::Component::OnEnable();
  // The trimming lasts as long as this subscription, so a disabled pool can hold more free items
  // than its maximum.
  _limitOnUpdate = OnPoolUpdated.SubscribeScoped([this] { LimitMaxSize(); });
}

void ObjectPoolLowLevel::OnDisable() {
  _limitOnUpdate.Reset();
  engine::Component::OnDisable();
}

bool ObjectPoolLowLevel::IsFree(const GameObject* item) const {
  return item && item->IsAlive() && !item->IsDestroyPending() && item->GetTransform()->Parent() == GetTransform();
}

bool ObjectPoolLowLevel::IsQueued(const GameObject* item) const {
  return std::any_of(_poolQueue.begin(), _poolQueue.end(), [item](const auto& ref) { return ref.Get() == item; });
}

GameObject* ObjectPoolLowLevel::DequeueFree() {
  while (!_poolQueue.empty()) {
    GameObject* item = _poolQueue.front().Get();
    _poolQueue.pop_front();
    // A living item that was moved out of the pool loses its queue entry but stays registered, so
    // Clear still destroys it.
    if (IsFree(item)) return item;
    // Destroyed (with whatever it was parented to) or taken out of the pool by other means.
    if (!item || item->IsDestroyPending()) RemoveEntry(item);
  }
  return nullptr;
}

void ObjectPoolLowLevel::PruneQueue() {
  _poolQueue.EraseIf([this](const auto& ref) {
    GameObject* item = ref.Get();
    if (IsFree(item)) return false;
    // Touches the registry only, so the queue does not change while EraseIf walks it.
    if (!item || item->IsDestroyPending()) RemoveEntry(item);
    return true;
  });
}

void ObjectPoolLowLevel::PruneDeadEntries() {
  // Each id leaves the list and the map together, which keeps the two in step.
  std::erase_if(_activeOrder, [this](int id) {
    auto it = _activeObjectDictionary.find(id);
    if (it == _activeObjectDictionary.end()) return true;
    if (it->second.item) return false;
    _activeObjectDictionary.erase(it);
    return true;
  });
}

bool ObjectPoolLowLevel::RemoveEntry(const GameObject* item) {
  // A destroyed item no longer gives its id, so the whole registry is swept for dead entries
  // instead.
  if (!item) {
    PruneDeadEntries();
    return false;
  }
  const int id = item->GetInstanceID();
  if (_activeObjectDictionary.erase(id) == 0) return false;
  std::erase(_activeOrder, id);
  return true;
}

ObjectPoolLowLevel::Entry* ObjectPoolLowLevel::FindEntry(const GameObject* item) {
  if (!item) return nullptr;
  auto it = _activeObjectDictionary.find(item->GetInstanceID());
  return it == _activeObjectDictionary.end() ? nullptr : &it->second;
}

}  // namespace foundation::pooling
