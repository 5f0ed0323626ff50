/*
 * Tags loosely typed values as one of three parameter kinds and renders them back as text.
 * Integers and floats are widened first, so an int32 lands in the LONG slot and a float in the
 * DOUBLE slot. A default-constructed parameter is already a STRING without text, which is why the
 * empty and unsupported paths can return it unchanged.
 */
#include "services/analytics/analytics_event_parameter.h"

#include <charconv>

#include "engine/core/log.h"

namespace services::analytics {

AnalyticsEventParameter AnalyticsEventParameter::FromAny(const std::any& value) {
  AnalyticsEventParameter p;
  if (!value.has_value()) return p;
  const auto& type = value.type();
  // The match is on the exact type with no conversions, so a bool or an unsigned int reaches the
  // error branch.
  if (type == typeid(std::string)) p.stringValue = std::any_cast<std::string>(value);
  else if (type == typeid(const char*)) p.stringValue = std::string(std::any_cast<const char*>(value));
  else if (type == typeid(float)) p = FromFloat(std::any_cast<float>(value));
  else if (type == typeid(double)) p = FromDouble(std::any_cast<double>(value));
  else if (type == typeid(std::int32_t)) p = FromInt(std::any_cast<std::int32_t>(value));
  else if (type == typeid(std::int64_t)) p = FromLong(std::any_cast<std::int64_t>(value));
  else if (type == typeid(long long)) p = FromLong(std::any_cast<long long>(value));
  else engine::Debug::LogError(std::string("Undefined Type: ") + type.name());
  return p;
}

AnalyticsEventParameter AnalyticsEventParameter::FromInt(std::int32_t value) { return FromLong(value); }

AnalyticsEventParameter AnalyticsEventParameter::FromLong(std::int64_t value) {
  AnalyticsEventParameter p;
  p.parameterType = ParameterType::LONG;
  p.longValue = value;
  return p;
}

// Widening exposes the float's rounding: 0.1f later reads as 0.10000000149011612.
AnalyticsEventParameter AnalyticsEventParameter::FromFloat(float value) { return FromDouble(value); }

AnalyticsEventParameter AnalyticsEventParameter::FromDouble(double value) {
  AnalyticsEventParameter p;
  p.parameterType = ParameterType::DOUBLE;
  p.doubleValue = value;
  return p;
}

AnalyticsEventParameter AnalyticsEventParameter::FromString(std::optional<std::string> value) {
  AnalyticsEventParameter p;
  p.stringValue = std::move(value);
  return p;
}

std::optional<std::string> AnalyticsEventParameter::ValueText() const {
  switch (parameterType) {
    case ParameterType::LONG: return std::to_string(longValue);
    case ParameterType::DOUBLE: {
      // The longest shortest-form double takes 24 characters, so 32 suffice; to_chars writes no
      // terminator, hence the end pointer.
      char buf[32];
      const auto r = std::to_chars(buf, buf + sizeof buf, doubleValue);
      return std::string(buf, r.ptr);
    }
    case ParameterType::STRING: return stringValue;
  }
  return stringValue;
}

}  // namespace services::analytics
