#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "foundation/pooling/object_pool_low_level.h"
#include "foundation/pooling/pool_options.h"

namespace foundation::pooling {

// Pools registered at run time under a 32-bit id, each with its own template and settings
// (one per traffic vehicle model, the runtime UI's toasts and popups). State is per world.
class IndependentPoolManager {
 public:
  IndependentPoolManager() = delete;

  // The shared parent of pools registered without one: an object "_IndependentPoolParent",
  // made when there is none (also after it was destroyed).
  static engine::Transform* PoolParent();

  // Makes an object named poolName with a pool of copies of gameObject under specificPoolParent
  // (or PoolParent). Missing properties mean the PoolObjectProperties defaults. A missing
  // template or an id already registered is logged and nothing is registered.
  static void RegisterObjectPool(const std::string& poolName, std::int32_t poolId, engine::GameObject* gameObject,
                                 std::optional<PoolObjectProperties> properties = std::nullopt,
                                 engine::Transform* specificPoolParent = nullptr);
  // Clears the pool, destroys its object and forgets the id.
  static void DeregisterObjectPool(std::int32_t poolId);

  // An item at the scene root, keeping the world pose it had in the pool.
  static engine::GameObject* Get(std::int32_t poolId);
  // An item under the parent, keeping its world pose.
  static engine::GameObject* Get(std::int32_t poolId, engine::Transform* parent);
  // An item under the parent (none: the scene root) at the given world position and rotation.
  static engine::GameObject* Get(std::int32_t poolId, const engine::Vector3& position,
                                 const engine::Quaternion& rotation, engine::Transform* parent = nullptr);

  // The T component of a taken item; an item without one is logged and put back.
  template <class T>
  static T* GetByComponent(std::int32_t poolId) {
    return ComponentOf<T>(Get(poolId), poolId);
  }
  template <class T>
  static T* GetByComponent(std::int32_t poolId, engine::Transform* parent) {
    return ComponentOf<T>(Get(poolId, parent), poolId);
  }
  template <class T>
  static T* GetByComponent(std::int32_t poolId, const engine::Vector3& position, const engine::Quaternion& rotation,
                           engine::Transform* parent = nullptr) {
    return ComponentOf<T>(Get(poolId, position, rotation, parent), poolId);
  }

  // Puts an item back into the pool of the id.
  static void Return(engine::GameObject* poolObject, std::int32_t poolId);
  // Clears and destroys every pool, forgets every id and destroys the shared parent.
  static void ClearAll();

 private:
  template <class T>
  static T* ComponentOf(engine::GameObject* item, std::int32_t poolId) {
    if (!item) return nullptr;
    if (T* component = item->GetComponent<T>()) return component;
    engine::Debug::LogError("Component not found on " + item->Name() + " for T component. Will return to pool.", item);
    Return(item, poolId);
    return nullptr;
  }
};

}  // namespace foundation::pooling
