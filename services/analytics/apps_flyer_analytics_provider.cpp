/*
 * Forwards named events to the attribution SDK, turning typed parameters into text on the way.
 * Events without a name are dropped, and a standard exception from the SDK is logged instead of
 * reaching the caller. The closing log line is written even after such an exception, so it shows
 * an attempt rather than a delivery.
 */
#include "services/analytics/apps_flyer_analytics_provider.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace services::analytics {

namespace attribution = engine::sdk::attribution;

// A null argument is replaced by a new SDK object, so the other methods use _sdk without checking
// it.
AppsFlyerAnalyticsProvider::AppsFlyerAnalyticsProvider(std::shared_ptr<attribution::AttributionSdk> sdk)
    : _sdk(sdk ? std::move(sdk) : std::make_shared<attribution::AttributionSdk>()) {}

AppsFlyerAnalyticsProvider::AppsFlyerAnalyticsProvider(engine::di::IObjectResolver& resolver)
    : AppsFlyerAnalyticsProvider(resolver.TryResolve<attribution::AttributionSdk>()) {}

void AppsFlyerAnalyticsProvider::ReportEvent(const std::string& name) {
  if (name.empty()) return;
  try {
    _sdk->SendEvent(name, {});
  } catch (const std::exception& e) {
    _logger.Log(std::string("AppsflyerAnalyticsProvider.ReportEventForAppsFlyer: ") + e.what(), engine::LogType::Error);
  }
  _logger.Log("AppsflyerAnalyticsProvider ReportEvent: \n" + name);
}

void AppsFlyerAnalyticsProvider::ReportEvent(const std::string& name, EventParameters* parameters) {
  if (name.empty()) return;
  std::vector<std::pair<std::string, std::optional<std::string>>> values;
  // Starting from null keeps two cases apart in the log: no parameter list prints null, an empty
  // one prints {}.
  nlohmann::ordered_json shown = nullptr;  // in the sender's order
  if (parameters) {
    shown = nlohmann::ordered_json::object();
    for (const auto& [key, p] : *parameters) {
      values.emplace_back(key, p.ValueText());
      // A repeated key is sent twice but shown once, with its last value.
      shown[key] = p.ValueText() ? nlohmann::ordered_json(*p.ValueText()) : nlohmann::ordered_json();
    }
  }
  try {
    _sdk->SendEvent(name, values);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("AppsflyerAnalyticsProvider: ") + e.what());
  }
  // The replace handler substitutes invalid UTF-8, which would otherwise make dump throw.
  _logger.Log("AppsflyerAnalyticsProvider: \n" + name + "\n" +
              shown.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace services::analytics
