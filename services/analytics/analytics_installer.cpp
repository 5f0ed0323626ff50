/*
 * Binds each provider's interface and concrete type in one registration, so both resolve to the
 * same singleton; two registrations would give two objects with separate loggers and state.
 */
#include "services/analytics/analytics_installer.h"

#include "services/analytics/apps_flyer_analytics_provider.h"
#include "services/analytics/firebase_analytics_provider.h"

namespace services::analytics {

void InstallAnalyticsServices(engine::di::ContainerBuilder& builder) {
  builder.Register<FirebaseAnalyticsProvider>(engine::di::Lifetime::Singleton)
      .As<IAnalyticsHub, FirebaseAnalyticsProvider>();
  builder.Register<AppsFlyerAnalyticsProvider>(engine::di::Lifetime::Singleton)
      .As<IAttributionService, AppsFlyerAnalyticsProvider>();
}

}  // namespace services::analytics
