#include "core/records/record_services.h"

#include <memory>

#include "foundation/injection/service_locator.h"
#include "services/analytics/i_analytics_hub.h"

namespace core::records {

void ReportUserProperty(const std::string& name, const std::string& value) {
  std::shared_ptr<services::analytics::IAnalyticsHub> hub;
  if (foundation::injection::ServiceLocator::TryResolve(hub) && hub) hub->SetUserProperty(name, value);
}

}  // namespace core::records
