#pragma once
#include "services/analytics/i_analytics_event_reporter.h"

namespace services::analytics {

// The attribution service: the few milestone events that measure campaigns.
class IAttributionService : public IAnalyticsEventReporter {};

}  // namespace services::analytics
