#pragma once
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace services::analytics {

enum class ParameterType : std::int32_t { LONG = 0, DOUBLE = 1, STRING = 2 };

// One typed event parameter; exactly one value field is meaningful, the others are zero.
struct AnalyticsEventParameter {
  ParameterType parameterType = ParameterType::STRING;
  std::int64_t longValue = 0;
  double doubleValue = 0.0;
  std::optional<std::string> stringValue;

  // Picks the kind from the value's type; an unsupported type logs "Undefined Type: <type>" and
  // gives a STRING without value, as does an empty value.
  static AnalyticsEventParameter FromAny(const std::any& value);

  static AnalyticsEventParameter FromInt(std::int32_t value);
  static AnalyticsEventParameter FromLong(std::int64_t value);
  static AnalyticsEventParameter FromFloat(float value);
  static AnalyticsEventParameter FromDouble(double value);
  static AnalyticsEventParameter FromString(std::optional<std::string> value);

  // The value as text: decimal for LONG, the shortest round-trip form for DOUBLE, the text for STRING.
  [[nodiscard]] std::optional<std::string> ValueText() const;
};

// An event's parameters in the order the sender inserted them.
using EventParameters = std::vector<std::pair<std::string, AnalyticsEventParameter>>;

}  // namespace services::analytics
