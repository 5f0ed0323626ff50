#pragma once
#include <cstdint>

namespace services::contracts {

// How hard a game event shakes the phone.
enum class HapticType : std::int32_t { Light = 0, Medium = 1, Heavy = 2 };

}  // namespace services::contracts
