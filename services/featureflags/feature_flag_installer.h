#pragma once
#include "engine/di/container.h"

namespace services::featureflags {

// The main scope's registration of FeatureFlagService as IFeatureFlagService and as itself, one
// for the run. It takes the scope's IAnalyticsHub, and a FeatureFlagSettings or DeviceFactsSource
// when registered (else the environment and the defaults).
void InstallFeatureFlagServices(engine::di::ContainerBuilder& builder);

}  // namespace services::featureflags
