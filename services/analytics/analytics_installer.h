#pragma once
#include "engine/di/container.h"

namespace services::analytics {

// The main scope's analytics registrations: FirebaseAnalyticsProvider as IAnalyticsHub and as
// itself, AppsFlyerAnalyticsProvider as IAttributionService and as itself, one each for the run.
// An AnalyticsSdk, AttributionSdk or DeviceFactsSource registered in the same scope is used.
void InstallAnalyticsServices(engine::di::ContainerBuilder& builder);

}  // namespace services::analytics
