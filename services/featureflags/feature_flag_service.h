#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "engine/core/event.h"
#include "engine/di/resolver.h"
#include "engine/net/web_client_ex.h"
#include "engine/prefs/i_player_prefs.h"
#include "engine/sdk/featureflags/featureflags.h"
#include "foundation/utilities/info_logger.h"
#include "services/analytics/device_facts_source.h"
#include "services/analytics/i_analytics_hub.h"
#include "services/featureflags/feature_flag_settings.h"
#include "services/featureflags/features_payload.h"
#include "services/featureflags/i_feature_flag_service.h"

namespace services::featureflags {

struct FeatureFlagServiceOptions {
  std::optional<FeatureFlagSettings> settings;  // none: from the environment
  std::filesystem::path cachePath;              // empty: <data folder>/cachedFeatures.json
  analytics::DeviceFactsSource facts;           // reachability
  double timeoutSeconds = 10.0;
  engine::prefs::IPlayerPrefs* stickyPrefs = nullptr;  // sticky buckets; null: the shared store
};

// Downloads the features document once at start-up, falls back to a copy cached on disk, keeps
// that copy current, and evaluates features for the player. Experiments the SDK assigns are
// reported as "ab_start", once per experiment and variation. Main thread, except the fetch's
// reading and the cache write.
class FeatureFlagService : public IFeatureFlagService {
 public:
  static constexpr const char* kCacheFileName = "cachedFeatures.json";

  explicit FeatureFlagService(std::shared_ptr<analytics::IAnalyticsHub> analyticsService,
                              FeatureFlagServiceOptions options = {});
  // For the container: the analytics hub and the device facts when registered.
  explicit FeatureFlagService(engine::di::IObjectResolver& resolver);
  ~FeatureFlagService() override;

  [[nodiscard]] engine::Task<bool> InitializeAsync(nlohmann::json attributes,
                                                   engine::CancellationToken cancellation = {}) override;
  [[nodiscard]] engine::Task<bool> RefreshAsync(std::optional<nlohmann::json> attributes,
                                                engine::CancellationToken cancellation = {}) override;
  [[nodiscard]] std::optional<nlohmann::json> FindFeatureValue(const std::string& key) const override;
  std::uint64_t SubscribeFeaturesChanged(std::function<void()> handler) override {
    return FeaturesChanged.Subscribe(std::move(handler));
  }
  void UnsubscribeFeaturesChanged(std::uint64_t id) override { FeaturesChanged.Unsubscribe(id); }
  [[nodiscard]] bool IsInitialized() const override { return _isInitialized; }

  [[nodiscard]] const std::map<std::string, nlohmann::json>& LocalOverrides() const { return _localOverrides; }
  void SetLocalOverrides(std::map<std::string, nlohmann::json> overrides) { _localOverrides = std::move(overrides); }
  [[nodiscard]] const std::filesystem::path& CachePath() const { return _cachePath; }
  [[nodiscard]] const foundation::utilities::InfoLogger& Logger() const { return *_logger; }
  // Blocks until the last cache write has ended (tests, and the service's own end).
  void WaitForCacheWrite();

  // The attributes the start-up gives: device id, country, language, platform, version and the
  // account's creation and update times (Unix seconds).
  [[nodiscard]] static nlohmann::json StartupAttributes(const std::string& deviceId, const std::string& country,
                                                        int version, std::int64_t accountCreateTime,
                                                        std::int64_t accountUpdateTime);

  engine::Event<> FeaturesChanged;

 private:
  struct Snapshot;
  [[nodiscard]] engine::Task<FeatureFetchOutcome> FetchFeaturesAsync(engine::CancellationToken cancellation);
  // No features server is set up: running on the defaults is no failure.
  [[nodiscard]] bool NothingToFetch() const { return _settings.NoServer(); }
  static std::optional<FeaturesFetchPayload> ReadFetched(const std::optional<std::string>& body, const Snapshot& s,
                                                         DeferredLog& log, std::optional<std::string>& toWrite);
  void WriteCacheInBackground(std::string document);
  void CreateEvaluator(const FeatureFetchOutcome& outcome);
  void OnExperimentTracked(const nlohmann::json& experiment, const nlohmann::json& result);

  engine::net::WebClientEx _client;
  FeatureFlagSettings _settings;
  FeatureFlagServiceOptions _options;
  std::filesystem::path _cachePath;
  std::shared_ptr<foundation::utilities::InfoLogger> _logger =
      std::make_shared<foundation::utilities::InfoLogger>("FeatureFlagService", "cyan", true);
  std::shared_ptr<engine::sdk::featureflags::ILoggerFactory> _loggerFactory;
  std::shared_ptr<engine::sdk::featureflags::IStickyBucketService> _sticky;
  nlohmann::json _attributes;  // null until given
  std::unique_ptr<engine::sdk::featureflags::Client> _evaluator;
  std::optional<FeatureFetchOutcome> _cachedFeatures;
  std::optional<DateUpdated> _cachedDateUpdated;
  std::shared_ptr<analytics::IAnalyticsHub> _analyticsService;
  std::map<std::string, nlohmann::json> _localOverrides;
  std::set<std::pair<std::string, int>> _reportedExperiments;
  bool _isInitialized = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

  std::mutex _writeMutex;
  std::shared_future<void> _lastWrite;
};

}  // namespace services::featureflags
