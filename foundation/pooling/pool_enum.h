/*
 * Defines the keys that name pools: a number, a name and a category text. PoolEnum is the common
 * type PoolManager works with, and each derived class fixes its own category and lists its values
 * as constants.
 */
#pragma once
#include <cstdint>

#include "foundation/utilities/enhanced_enum.h"

namespace foundation::pooling {

// The smart enum that names the pools of PoolManager.
class PoolEnum : public utilities::EnhancedEnum {
 public:
  PoolEnum() = default;
  // Not explicit, so another enhanced enum converts to a pool key without a cast.
  PoolEnum(const utilities::EnhancedEnum& other) : EnhancedEnum(other) {}  // NOLINT: copies stand for the value

 protected:
  PoolEnum(std::int32_t value, const char* enumName, const char* categoryName)
      : EnhancedEnum(value, enumName, categoryName) {}
};

// Pools of the package's demo.
class EnemyPool : public PoolEnum {
 public:
  EnemyPool() = default;
  EnemyPool(const utilities::EnhancedEnum& other) : PoolEnum(other) {}  // NOLINT

  static const EnemyPool Zombie;
  static const EnemyPool Vampire;
  static const EnemyPool Cyborg;

 private:
  EnemyPool(std::int32_t value, const char* enumName) : PoolEnum(value, enumName, "EnemyPool") {}
};

class ItemPool : public PoolEnum {
 public:
  ItemPool() = default;
  ItemPool(const utilities::EnhancedEnum& other) : PoolEnum(other) {}  // NOLINT

  static const ItemPool HealthPotion;
  static const ItemPool ManaPotion;
  static const ItemPool StaminaPotion;

 private:
  ItemPool(std::int32_t value, const char* enumName) : PoolEnum(value, enumName, "ItemPool") {}
};

// Defined down here because a class is still incomplete inside its own body. Numbers repeat
// between categories: Zombie and HealthPotion are both 1 and differ in name and category.
inline const EnemyPool EnemyPool::Zombie{1, "Zombie"};
inline const EnemyPool EnemyPool::Vampire{2, "Vampire"};
inline const EnemyPool EnemyPool::Cyborg{3, "Cyborg"};
inline const ItemPool ItemPool::HealthPotion{1, "HealthPotion"};
inline const ItemPool ItemPool::ManaPotion{2, "ManaPotion"};
inline const ItemPool ItemPool::StaminaPotion{3, "StaminaPotion"};

}  // namespace foundation::pooling
