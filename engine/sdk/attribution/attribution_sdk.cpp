/*
 * Turns attribution events and ad revenue into name-and-params records and hands them to one event
 * sink. The constructor fills blank options, builds the sink from them, stamps it with the
 * persistent attribution id, then hooks pause and quit. SendEvent and LogAdRevenue only add to the
 * sink; flushing comes from those hooks, the destructor or the caller.
 */
#include "engine/sdk/attribution/attribution_sdk.h"

#include "engine/core/application.h"
#include "engine/prefs/player_prefs.h"
#include "engine/sdk/analytics/analytics_sdk.h"

namespace engine::sdk::attribution {

namespace {

constexpr const char* kIdKey = "attribution.id";

// Writes the defaults back into the caller's options, so _options must be fully built before _sink
// is initialised; the member order in the class ensures it.
analytics::SinkOptions MakeSinkOptions(AttributionSdkOptions& options) {
  if (options.dataFolder.empty()) options.dataFolder = Application::PersistentDataPath();
  if (!options.collector.IsConfigured()) {
    options.collector =
        analytics::CollectorSettings::FromEnvironment("GAME_ATTRIBUTION_ENDPOINT", "GAME_ATTRIBUTION_DEV_KEY");
  }
  analytics::SinkOptions sink;
  sink.folder = options.dataFolder;
  sink.name = "attribution";
  sink.collector = options.collector;
  sink.batchSize = options.batchSize;
  return sink;
}

}  // namespace

AttributionSdk::AttributionSdk(AttributionSdkOptions options)
    : _options(std::move(options)), _sink(MakeSinkOptions(_options)) {
  _sink.SetAppInstanceId(GetAttributionId());
  // The handlers capture this and use _sink. Both subscriptions are declared after _sink, so they
  // are destroyed before it.
  _onPause = Application::OnApplicationPause().SubscribeScoped([this](bool paused) {
    if (paused) _sink.Flush();
  });
  _onQuit = Application::OnQuitting().SubscribeScoped([this] { _sink.Flush(); });
}

AttributionSdk::~AttributionSdk() { _sink.Flush(); }

std::string AttributionSdk::GetAttributionId() {
  engine::prefs::IPlayerPrefs& prefs = _options.prefs ? *_options.prefs : engine::prefs::PlayerPrefs::Shared();
  std::string id = prefs.GetString(kIdKey);
  if (id.empty()) {
    id = analytics::NewIdentifier();
    prefs.SetString(kIdKey, id);
    prefs.Save();
  }
  return id;
}

void AttributionSdk::SendEvent(const std::string& name,
                               const std::vector<std::pair<std::string, std::optional<std::string>>>& values) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values)
    params[key] = value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
  _sink.Add({{"name", name}, {"params", std::move(params)}});
}

void AttributionSdk::LogAdRevenue(const AdRevenue& revenue) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  params["monetization_network"] = revenue.monetizationNetwork;
  if (!revenue.mediationNetwork.empty()) params["mediation_network"] = revenue.mediationNetwork;
  params["currency"] = revenue.currency;
  params["revenue"] = revenue.revenue;
  // A parameter named like a field above, say "currency", replaces that field's value but keeps
  // its earlier place.
  for (const auto& [k, v] : revenue.additionalParameters) params[k] = v;
  _sink.Add({{"name", "af_ad_revenue"}, {"params", std::move(params)}});
}

}  // namespace engine::sdk::attribution
