/*
 * Hands the config and reporter classes to the one shared type registry in a single call, keeping
 * no state here.
 */
#include "services/analytics/types.h"

#include "engine/serialization/type_registry.h"
#include "services/analytics/analytics_reporter_for_button.h"
#include "services/analytics/apps_flyer_config.h"

namespace services::analytics {

void RegisterAnalyticsTypes() {
  engine::serialization::TypeRegistry::Instance().RegisterAll<AppsFlyerConfig, AnalyticsReporterForButton>();
}

}  // namespace services::analytics
