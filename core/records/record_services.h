#pragma once
#include <string>

namespace core::records {

// Sets an analytics user property ("max_car", "current_currency", "max_level") through the
// event sink of the active scopes; without one (tests, tools) it is skipped.
void ReportUserProperty(const std::string& name, const std::string& value);

}  // namespace core::records
