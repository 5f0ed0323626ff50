/*
 * Looks up the event sink at each report and keeps no pointer to it, so a report follows whichever
 * scopes are active then.
 */
#include "core/records/record_services.h"

#include <memory>

#include "foundation/injection/service_locator.h"
#include "services/contracts/event_sink.h"

namespace core::records {

void ReportUserProperty(const std::string& name, const std::string& value) {
  std::shared_ptr<services::contracts::IEventSink> sink;
  if (foundation::injection::ServiceLocator::TryResolve(sink) && sink) sink->SetUserProperty(name, value);
}

}  // namespace core::records
