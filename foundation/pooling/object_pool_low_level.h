#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "foundation/pooling/free_queue.h"
#include "foundation/pooling/pool_options.h"

namespace foundation::pooling {

class IndependentPoolManager;

// Keeps inactive copies of a template ready to be taken and put back. Free items are inactive
// children of the pool's object, oldest first in the queue; every item the pool made or cached
// is held through a Ref, so an item destroyed anywhere is dropped and never handed out.
class ObjectPoolLowLevel : public engine::Component {
 public:
  ObjectPoolLowLevel() = default;
  ~ObjectPoolLowLevel() override = default;

  // Declared for authoring; the pool reads its options from Initialize.
  PoolOptions DefaultPoolOptions = PoolOptions::None;
  // Raised after every change: items created, taken, put back, cleared. While the pool is
  // enabled it trims its free items to the maximum on every raise.
  engine::Event<> OnPoolUpdated;

  [[nodiscard]] bool IsInitialized() const { return _isInitialized; }
  // Free items ready to be taken (0 before Initialize).
  [[nodiscard]] int Size() const;
  [[nodiscard]] int PoolIncreaseSize() const { return _poolIncreaseSize; }
  [[nodiscard]] int MaxPoolSize() const { return _maxPoolSize; }
  [[nodiscard]] PoolOptions Options() const { return _poolOptions; }

  // Stores the settings and the template and creates initialSize items (at least one).
  ObjectPoolLowLevel* Initialize(int initialSize, int poolIncreaseSize, int maxPoolSize, PoolOptions poolOptions,
                                 engine::GameObject* poolObject);

  // Takes the oldest free item (making poolIncreaseSize new ones, at least one, when none is
  // free), puts it at the scene root keeping its world pose, and activates it. Null only when
  // no item can be made (pool not initialised, template gone).
  engine::GameObject* Get();
  // The same, under the parent at local position zero.
  engine::GameObject* Get(engine::Transform* parent);
  // The same, under the parent (none: the scene root) at the given world position and rotation.
  engine::GameObject* Get(const engine::Vector3& position, const engine::Quaternion& rotation,
                          engine::Transform* parent);

  // Puts an item back: it is deactivated and parented under the pool's object. An item that is
  // already free here is refused with a log line. Items of other pools are accepted.
  virtual void Return(engine::GameObject* item);
  // Destroys every free item and every item the pool made, including those in use.
  virtual void Clear();
  // Creates max(count, 1) items as free children of the pool's object.
  virtual void InstantiatePoolItem(int count);
  // Registers an item with the pool, with its callback components when callbacks are on.
  virtual void CachePoolObject(engine::GameObject* item);
  // Calls OnReturnToPool on the item's callbacks, in stored order.
  virtual void TriggerResetCallbacks(engine::GameObject* item);
  // Calls OnGetFromPool on the item's callbacks, in stored order.
  virtual void TriggerInitializeCallbacks(engine::GameObject* item);
  // Destroys the oldest free items beyond the maximum (none below 1 means no limit); items in
  // use do not count.
  virtual void LimitMaxSize();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  friend class IndependentPoolManager;

  struct Callback {
    engine::Ref<engine::Component> owner;  // the component that implements the callbacks
    IPoolCallbacks* callbacks = nullptr;
  };
  struct Entry {
    engine::Ref<engine::GameObject> item;
    std::vector<Callback> callbacks;
  };

  // Take with an optional world pose; without one the item keeps the pose it had.
  engine::GameObject* Take(engine::Transform* parent, const engine::Vector3* position,
                           const engine::Quaternion* rotation);
  // A queued item that can still be handed out: alive, not being destroyed, still ours.
  [[nodiscard]] bool IsFree(const engine::GameObject* item) const;
  [[nodiscard]] bool IsQueued(const engine::GameObject* item) const;
  engine::GameObject* DequeueFree();
  // Drops queue entries that are no longer free and registry entries of destroyed items.
  void PruneQueue();
  void PruneDeadEntries();
  bool RemoveEntry(const engine::GameObject* item);
  Entry* FindEntry(const engine::GameObject* item);
  void RunCallbacks(engine::GameObject* item, bool taking);

  bool _isInitialized = false;
  PoolOptions _poolOptions = PoolOptions::None;
  engine::Ref<engine::GameObject> _mainPoolObject;
  int _initialSize = 0;
  int _poolIncreaseSize = 0;
  int _maxPoolSize = 0;
  FreeQueue<engine::Ref<engine::GameObject>> _poolQueue;
  // Every item made or adopted, by instance id, with its callbacks; _activeOrder keeps the
  // order items were registered in.
  std::unordered_map<int, Entry> _activeObjectDictionary;
  std::vector<int> _activeOrder;
  engine::Subscription _limitOnUpdate;
};

}  // namespace foundation::pooling

ENGINE_TYPE_NAME(foundation::pooling::ObjectPoolLowLevel, "Foundation.Pooling.ObjectPoolLowLevel");
