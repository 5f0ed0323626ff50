#pragma once
#include <memory>
#include <string>

#include "engine/di/resolver.h"
#include "engine/sdk/attribution/attribution_sdk.h"
#include "foundation/utilities/info_logger.h"
#include "services/analytics/i_attribution_service.h"

namespace services::analytics {

// The attribution service through the attribution SDK: events pass straight through.
class AppsFlyerAnalyticsProvider : public IAttributionService {
 public:
  explicit AppsFlyerAnalyticsProvider(std::shared_ptr<engine::sdk::attribution::AttributionSdk> sdk);
  // For the container: the SDK when registered, else its own.
  explicit AppsFlyerAnalyticsProvider(engine::di::IObjectResolver& resolver);

  using IAnalyticsEventReporter::ReportEvent;
  [[nodiscard]] const foundation::utilities::InfoLogger& Logger() const override { return _logger; }
  void ReportEvent(const std::string& name) override;
  // Every value goes as text: strings as they are, numbers in their decimal form.
  void ReportEvent(const std::string& name, EventParameters* parameters) override;

  [[nodiscard]] engine::sdk::attribution::AttributionSdk& Sdk() { return *_sdk; }
  [[nodiscard]] const std::shared_ptr<engine::sdk::attribution::AttributionSdk>& SdkPointer() const { return _sdk; }

 private:
  foundation::utilities::InfoLogger _logger{"AppsFlyer", "blue", true};
  std::shared_ptr<engine::sdk::attribution::AttributionSdk> _sdk;
};

}  // namespace services::analytics
