#pragma once
#include <string>


namespace core::records {

// What the saved records report to analytics: user properties ("max_car", "current_currency",
// "max_level"). The analytics hub of the main scope is registered as this too; records resolve
// it through the service locator when they need it, and go on quietly without one.
class IUserPropertyReporter {
 public:
  virtual ~IUserPropertyReporter() = default;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

// Sets a user property through the reporter of the active scopes, if there is one.
void ReportUserProperty(const std::string& name, const std::string& value);

}  // namespace core::records
