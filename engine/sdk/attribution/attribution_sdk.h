#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/sdk/analytics/event_sink.h"

namespace engine::prefs {
class IPlayerPrefs;
}

namespace engine::sdk::attribution {

struct AttributionSdkOptions {
  std::filesystem::path dataFolder;        // empty: Application::PersistentDataPath()
  analytics::CollectorSettings collector;  // empty: GAME_ATTRIBUTION_ENDPOINT / GAME_ATTRIBUTION_DEV_KEY
  std::size_t batchSize = 20;
  engine::prefs::IPlayerPrefs* prefs = nullptr;  // null: the shared preferences store
};

// One ad impression's revenue as the mediation reports it.
struct AdRevenue {
  std::string monetizationNetwork;  // "AppLovin"
  std::string mediationNetwork;     // empty: not sent
  std::string currency = "USD";
  double revenue = 0.0;
  // Sent after the fields above, in this order.
  std::vector<std::pair<std::string, std::string>> additionalParameters;
};

// The attribution SDK as the game calls it: milestone events with string values and ad revenue,
// kept in the attribution event log and sent to the collector when one is configured.
class AttributionSdk {
 public:
  explicit AttributionSdk(AttributionSdkOptions options = {});
  ~AttributionSdk();

  // Made once, kept in preferences, the same for every later run.
  [[nodiscard]] std::string GetAttributionId();
  // A value may be absent (sent as null).
  void SendEvent(const std::string& name,
                 const std::vector<std::pair<std::string, std::optional<std::string>>>& values);
  void LogAdRevenue(const AdRevenue& revenue);
  void Flush() { _sink.Flush(); }
  [[nodiscard]] analytics::EventSink& Sink() { return _sink; }

 private:
  AttributionSdkOptions _options;
  analytics::EventSink _sink;
  Subscription _onPause;
  Subscription _onQuit;
};

}  // namespace engine::sdk::attribution
