#pragma once
#include <string>
#include <string_view>

#include "engine/serialization/json.h"

namespace core::records {

// What the saved records report to analytics: user properties ("max_car", "current_currency",
// "max_level"). The analytics hub of the main scope is registered as this too; records resolve
// it through the service locator when they need it, and go on quietly without one.
class IUserPropertyReporter {
 public:
  virtual ~IUserPropertyReporter() = default;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

// What the control record reads of the remote configuration on a first run: the feature-flag
// service of the main scope, registered as this too.
class IFeatureValueSource {
 public:
  virtual ~IFeatureValueSource() = default;
  // True once the features have been loaded.
  [[nodiscard]] virtual bool IsInitialized() const = 0;
  // The feature's value as JSON, or the fallback when there is none.
  [[nodiscard]] virtual engine::serialization::Json GetFeatureJson(std::string_view key,
                                                                   const engine::serialization::Json& fallback) = 0;
};

// Sets a user property through the reporter of the active scopes, if there is one.
void ReportUserProperty(const std::string& name, const std::string& value);

}  // namespace core::records
