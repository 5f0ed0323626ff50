#pragma once
#include "foundation/utilities/enhanced_enum.h"

namespace foundation::utilities {

// Sample smart enum shown by the smart enum demo.
class ItemType : public EnhancedEnum {
 public:
  ItemType() = default;
  ItemType(const EnhancedEnum& other) : EnhancedEnum(other) {}  // NOLINT: a copy of any smart enum
  static const ItemType HealthPotion;
  static const ItemType ManaPotion;
  static const ItemType StaminaPotion;

 private:
  ItemType(int value, const char* name) : EnhancedEnum(value, name, "ItemType") {}
};
inline const ItemType ItemType::HealthPotion{1, "HealthPotion"};
inline const ItemType ItemType::ManaPotion{2, "ManaPotion"};
inline const ItemType ItemType::StaminaPotion{3, "StaminaPotion"};

}  // namespace foundation::utilities
