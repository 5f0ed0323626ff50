#include "core/records/record_services.h"

#include <memory>

#include "foundation/injection/service_locator.h"

namespace core::records {

void ReportUserProperty(const std::string& name, const std::string& value) {
  std::shared_ptr<IUserPropertyReporter> reporter;
  if (foundation::injection::ServiceLocator::TryResolve<IUserPropertyReporter>(reporter) && reporter)
    reporter->SetUserProperty(name, value);
}

}  // namespace core::records
