#pragma once
#include <cstdint>

#include "foundation/utilities/enhanced_enum.h"

namespace foundation::utilities {

// The key type of the state machines: every machine's key (GameState, RaceStateType, ...)
// derives from it and follows the smart enum pattern.
class StateEnum : public EnhancedEnum {
 public:
  StateEnum() = default;
  StateEnum(const EnhancedEnum& other) : EnhancedEnum(other) {}  // NOLINT: a copy of any smart enum

 protected:
  StateEnum(std::int32_t value, const char* enumName, const char* categoryName)
      : EnhancedEnum(value, enumName, categoryName) {}
};

}  // namespace foundation::utilities
