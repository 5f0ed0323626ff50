#pragma once
#include <string>

#include "foundation/utilities/info_logger.h"
#include "services/analytics/analytics_event_parameter.h"

namespace services::analytics {

// What every event sender uses; which service an event reaches follows from the interface held.
class IAnalyticsEventReporter {
 public:
  virtual ~IAnalyticsEventReporter() = default;
  [[nodiscard]] virtual const foundation::utilities::InfoLogger& Logger() const = 0;
  virtual void ReportEvent(const std::string& name) = 0;
  // The parameters may be null; entries without a usable value are removed from them.
  virtual void ReportEvent(const std::string& name, EventParameters* parameters) = 0;

  void ReportEvent(const std::string& name, EventParameters&& parameters) { ReportEvent(name, &parameters); }
  void ReportEventWithoutParameters(const std::string& name) { ReportEvent(name); }
};

}  // namespace services::analytics
