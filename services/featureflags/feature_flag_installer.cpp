/*
 * Registers one singleton under both its interface and its own type, so either request yields the
 * same object.
 */
#include "services/featureflags/feature_flag_installer.h"

#include "services/featureflags/feature_flag_service.h"

namespace services::featureflags {

void InstallFeatureFlagServices(engine::di::ContainerBuilder& builder) {
  builder.Register<FeatureFlagService>(engine::di::Lifetime::Singleton).As<IFeatureFlagService, FeatureFlagService>();
}

}  // namespace services::featureflags
