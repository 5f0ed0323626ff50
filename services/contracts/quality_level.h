#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace services::contracts {

// Graphics quality levels of the device-quality system; the settings record stores one by name.
enum class QualityLevel : std::int32_t { Low = 0, Medium = 1, High = 2, Ultra = 3 };

[[nodiscard]] std::string_view ToString(QualityLevel level);
// Exact, case-sensitive names ("High"); none for anything else.
[[nodiscard]] std::optional<QualityLevel> ParseQualityLevel(std::string_view name);

}  // namespace services::contracts

#include "engine/serialization/json.h"

namespace engine::serialization {

// Stored by name ("High"); a number 0..3 or a name in any case reads too.
template <>
struct JsonTraits<services::contracts::QualityLevel> {
  static void Write(Json& j, const services::contracts::QualityLevel& v) {
    j = std::string(services::contracts::ToString(v));
  }
  static void Read(const Json& j, services::contracts::QualityLevel& v);
};

}  // namespace engine::serialization
