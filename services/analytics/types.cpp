#include "services/analytics/types.h"

#include "engine/serialization/type_registry.h"
#include "services/analytics/analytics_reporter_for_button.h"
#include "services/analytics/apps_flyer_config.h"

namespace services::analytics {

void RegisterServicesAnalyticsTypes() {
  auto& registry = engine::serialization::TypeRegistry::Instance();
  if (registry.FindOf<AppsFlyerConfig>()) return;
  registry.Register<AppsFlyerConfig>();
  registry.Register<AnalyticsReporterForButton>();
}

}  // namespace services::analytics
