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
