#pragma once
#include "foundation/utilities/enhanced_enum.h"

namespace foundation::utilities {

// Sample smart enum shown by the smart enum demo.
class EnemyType : public EnhancedEnum {
 public:
  EnemyType() = default;
  EnemyType(const EnhancedEnum& other) : EnhancedEnum(other) {}  // NOLINT: a copy of any smart enum
  static const EnemyType Zombie;
  static const EnemyType Vampire;
  static const EnemyType Cyborg;

 private:
  EnemyType(int value, const char* name) : EnhancedEnum(value, name, "EnemyType") {}
};
inline const EnemyType EnemyType::Zombie{1, "Zombie"};
inline const EnemyType EnemyType::Vampire{2, "Vampire"};
inline const EnemyType EnemyType::Cyborg{3, "Cyborg"};

}  // namespace foundation::utilities
