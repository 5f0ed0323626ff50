#pragma once
#include <string>

#include "engine/core/type_name.h"
#include "foundation/utilities/singleton_data_asset.h"

namespace services::analytics {

// The attribution SDK's own set-up values; the built-in resource "AppsFlyerConfig". The dev key
// here is only a placeholder: the SDK takes the real one from its setting.
class AppsFlyerConfig : public foundation::utilities::SingletonDataAsset<AppsFlyerConfig> {
 public:
  std::string iOSAppId;
  std::string androidAppId;
  std::string devKey;

  template <class V>
  void VisitFields(V& v) {
    v("iOSAppId", iOSAppId);
    v("androidAppId", androidAppId);
    v("devKey", devKey);
  }
};

}  // namespace services::analytics

ENGINE_TYPE_NAME(services::analytics::AppsFlyerConfig, "Services.Analytics.AppsFlyerConfig");
