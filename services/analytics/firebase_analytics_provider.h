#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/di/resolver.h"
#include "engine/sdk/analytics/analytics_sdk.h"
#include "foundation/utilities/info_logger.h"
#include "services/analytics/device_facts_source.h"
#include "services/analytics/i_analytics_hub.h"

namespace services::analytics {

// The analytics service through the analytics SDK: starts it, cleans every event before it goes
// and holds user properties back until the SDK is ready. Main thread.
class FirebaseAnalyticsProvider : public IAnalyticsHub {
 public:
  // The service's limits: longer names and values are cut (and the cut logged).
  static constexpr std::size_t kMaxEventNameLength = 39;
  static constexpr std::size_t kMaxParameterValueLength = 99;
  static constexpr std::size_t kMaxUserPropertyNameLength = 24;
  static constexpr std::size_t kMaxUserPropertyValueLength = 36;

  FirebaseAnalyticsProvider(std::shared_ptr<engine::sdk::analytics::AnalyticsSdk> sdk, DeviceFactsSource facts = {});
  // For the container: the SDK and the device facts when registered, else its own SDK.
  explicit FirebaseAnalyticsProvider(engine::di::IObjectResolver& resolver);
  ~FirebaseAnalyticsProvider() override;

  using IAnalyticsEventReporter::ReportEvent;
  [[nodiscard]] const foundation::utilities::InfoLogger& Logger() const override { return _logger; }
  void ReportEvent(const std::string& name) override;
  void ReportEvent(const std::string& name, EventParameters* parameters) override;
  [[nodiscard]] bool IsReady() const override { return isInitialized; }
  [[nodiscard]] engine::Task<> InitializeAsync() override;
  void SetUserProperty(const std::string& name, const std::string& value) override;

  [[nodiscard]] bool InitializationFailed() const { return initializationFailed; }
  [[nodiscard]] bool DependenciesChecked() const { return dependenciesChecked; }
  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& CachedUserProperties() const {
    return cachedUserProperties;
  }
  [[nodiscard]] engine::sdk::analytics::AnalyticsSdk& Sdk() { return *_sdk; }

  // Spaces to "_", Turkish letters to ASCII; 40 characters or more cut to 39 (logged).
  [[nodiscard]] std::string SanitizeEventName(const std::string& text) const;
  // 100 characters or more cut to 99 (logged).
  [[nodiscard]] std::optional<std::string> TrimParameterValue(const std::optional<std::string>& text) const;

 private:
  void SendCachedUserProperties();
  void OnAnalyticsInstanceIdReceived(const std::string& id);
  void SetInSdk(const std::string& name, const std::string& value);

  bool isInitialized = false;
  bool initializationFailed = false;
  bool dependenciesChecked = false;
  foundation::utilities::InfoLogger _logger{"Firebase", "blue", true};
  // Insertion order; a later value for a name replaces the earlier one in place.
  std::vector<std::pair<std::string, std::string>> cachedUserProperties;

  std::shared_ptr<engine::sdk::analytics::AnalyticsSdk> _sdk;
  DeviceFactsSource _facts;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Counts and cuts UTF-8 text by code points.
[[nodiscard]] std::size_t CodePointCount(std::string_view text);
[[nodiscard]] std::string FirstCodePoints(std::string_view text, std::size_t count);

}  // namespace services::analytics
