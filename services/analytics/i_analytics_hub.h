#pragma once
#include <string>

#include "engine/tasks/task.h"
#include "services/analytics/i_analytics_event_reporter.h"

namespace services::analytics {

// The analytics service: almost every event, user properties, and its own start-up.
class IAnalyticsHub : public IAnalyticsEventReporter {
 public:
  [[nodiscard]] virtual bool IsReady() const = 0;
  [[nodiscard]] virtual engine::Task<> InitializeAsync() = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

}  // namespace services::analytics
