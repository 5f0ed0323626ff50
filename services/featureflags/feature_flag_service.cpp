/*
 * Fetches feature flags, falls back to a saved file, and answers flag reads through an evaluator.
 * InitializeAsync and RefreshAsync both use FetchFeaturesAsync, which parses on a pool thread and
 * returns to the main thread, where the two replace the cached state and build the evaluator. The
 * document's dateUpdated ties this together: an unchanged date can save a full parse, a disk write
 * and a new evaluator. Disk writes run in a chain on their own threads, and the destructor waits
 * for the last.
 */
#include "services/featureflags/feature_flag_service.h"

#include "engine/core/application.h"
#include "engine/prefs/atomic_file.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tasks/awaiters.h"
#include "foundation/utilities/main_thread_dispatcher.h"
#include "services/featureflags/feature_flag_logger.h"
#include "services/featureflags/prefs_sticky_bucket_service.h"

namespace services::featureflags {

namespace ff = engine::sdk::featureflags;
using nlohmann::json;

// The worker's own copy of the main-thread fields it needs; an empty cachedPayload means that no
// features are held in memory.
struct FeatureFlagService::Snapshot {
  std::optional<DateUpdated> cachedDate;
  std::optional<FeaturesFetchPayload> cachedPayload;
  std::filesystem::path cachePath;
  std::string decryptionKey;
};

namespace {

// Settings that are not registered stay empty here, and the constructor then takes them from the
// environment.
FeatureFlagServiceOptions OptionsFrom(engine::di::IObjectResolver& resolver) {
  FeatureFlagServiceOptions options;
  if (auto settings = resolver.TryResolve<FeatureFlagSettings>()) options.settings = *settings;
  auto facts = resolver.TryResolve<analytics::DeviceFactsSource>();
  options.facts = facts ? *facts : analytics::DeviceFactsFromDeviceInfo();
  return options;
}

// A failed read or parse leaves an error in log, while an empty file gives nothing without a line.
// Messages are collected, not logged, because this runs on the worker thread.
std::optional<FeaturesFetchPayload> ReadCacheFile(const std::filesystem::path& path, std::string_view key,
                                                  DeferredLog& log) {
  const auto read = engine::prefs::ReadWholeFile(path);
  if (read.status == engine::prefs::FileRead::Status::Failed) {
    log.emplace_back(engine::LogType::Error, "Could not read the features cache: " + read.error);
    return std::nullopt;
  }
  if (read.status != engine::prefs::FileRead::Status::Ok || read.bytes.empty()) return std::nullopt;
  std::string error;
  auto payload = DeserializeFeatures(read.bytes, key, error);
  if (!payload) log.emplace_back(engine::LogType::Error, "Cached features could not be read: " + error);
  return payload;
}

}  // namespace

// The settings are copied out before options is moved. Members are initialised in the order the
// class declares them, so _settings has to stay ahead of _options there.
FeatureFlagService::FeatureFlagService(std::shared_ptr<analytics::IAnalyticsHub> analyticsService,
                                       FeatureFlagServiceOptions options)
    : _settings(options.settings ? *options.settings : FeatureFlagSettings::FromEnvironment()),
      _options(std::move(options)),
      _analyticsService(std::move(analyticsService)) {
  _cachePath = _options.cachePath.empty()
                   ? std::filesystem::path(engine::Application::PersistentDataPath()) / kCacheFileName
                   : _options.cachePath;
  _loggerFactory = std::make_shared<FeatureFlagLoggerProvider>(_logger);
  _sticky = std::make_shared<PrefsStickyBucketService>(_options.stickyPrefs ? *_options.stickyPrefs
                                                                            : engine::prefs::PlayerPrefs::Shared());
}

FeatureFlagService::FeatureFlagService(engine::di::IObjectResolver& resolver)
    : FeatureFlagService(resolver.TryResolve<analytics::IAnalyticsHub>(), OptionsFrom(resolver)) {}

// The flag goes down first, so a tracking callback does nothing from here on; then the last cache
// write may finish.
FeatureFlagService::~FeatureFlagService() {
  *_alive = false;
  WaitForCacheWrite();
}

json FeatureFlagService::StartupAttributes(const std::string& deviceId, const std::string& country, int version,
                                           std::int64_t accountCreateTime, std::int64_t accountUpdateTime) {
  return {{"id", deviceId},
          {"country", country},
          {"language", "en"},
          {"os", "android"},
          {"version", version},
          {"accountCreateTime", accountCreateTime},
          {"accountUpdateTime", accountUpdateTime}};
}

// A failed request is not yet a failed fetch: body just stays empty, and ReadFetched turns to the
// cache file. Failure is returned only when no document could be read from any source.
engine::Task<FeatureFetchOutcome> FeatureFlagService::FetchFeaturesAsync(engine::CancellationToken cancellation) {
  std::optional<std::string> body;
  const std::string url = _settings.FeaturesUrl();
  if (url.empty()) {
    // Without any server that is the normal case and worth one plain line (whatever the network
    // does); a half or malformed setting is a mistake.
    _logger->Log("Feature flag host or client key is not set or not valid.",
                 NothingToFetch() ? engine::LogType::Log : engine::LogType::Error);
  } else if (_options.facts.Reachability() == analytics::NetworkReachability::NotReachable) {
    _logger->Log("Internet connection not available.", engine::LogType::Error);
  } else {
    // The game clock decides the time-out; the transport's own limit is the same span of real time.
    auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource({cancellation});
    linked.CancelAfterSeconds(_options.timeoutSeconds);
    engine::net::HttpRequest request;
    request.url = url;
    // The cast drops fractions of a millisecond: 2.5 seconds becomes 2500.
    request.timeout = std::chrono::milliseconds(static_cast<long long>(_options.timeoutSeconds * 1000));
    request.connectTimeout = request.timeout;
    bool timedOut = false;
    std::string failure;
    try {
      const engine::net::HttpResponse response = co_await _client.SendAsync(std::move(request), linked.Token());
      if (response.error == engine::net::HttpError::Timeout) timedOut = true;
      else if (response.error != engine::net::HttpError::None)
        failure = std::string(engine::net::ToString(response.error)) + ": " + response.errorMessage;
      else if (response.IsSuccess()) body = response.body;
      else _logger->Log("Request failed. Will try using cached features.", engine::LogType::Error);
    } catch (const engine::OperationCanceledError&) {
      timedOut = true;
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (timedOut) _logger->Log("Feature fetch timed out after 10 seconds.", engine::LogType::Error);
    if (!failure.empty()) _logger->Log("Exception during feature fetch: " + failure, engine::LogType::Error);
  }

  // What the worker reads is copied first: the fields belong to the main thread.
  Snapshot snapshot{_cachedDateUpdated, std::nullopt, _cachePath, _settings.decryptionKey};
  // The copy lets the worker answer an unchanged date without reading the disk.
  if (_cachedFeatures) {
    FeaturesFetchPayload held;
    held.features = _cachedFeatures->features.is_object() ? _cachedFeatures->features : json::object();
    held.savedGroups = _cachedFeatures->savedGroups;
    held.experiments = _cachedFeatures->experiments;
    held.dateUpdated = _cachedFeatures->dateUpdated;
    snapshot.cachedPayload = std::move(held);
  }
  // The worker fills these instead of acting itself; logging and queuing the write wait for the
  // switch back to the main thread.
  DeferredLog deferred;
  std::optional<std::string> toWrite;
  co_await engine::SwitchToThreadPool();
  std::optional<FeaturesFetchPayload> payload = ReadFetched(body, snapshot, deferred, toWrite);
  co_await engine::SwitchToMainThread();

  for (const auto& [type, text] : deferred) _logger->Log(text, type);
  if (toWrite) WriteCacheInBackground(std::move(*toWrite));
  if (!payload) {
    if (!NothingToFetch())
      _logger->Log("Features Result is null. Failed to fetch or load from cache.", engine::LogType::Error);
    co_return FeatureFetchOutcome::Failure();
  }
  co_return FeatureFetchOutcome::Success(*payload);
}

// Picks the document to use. If the served date equals the cached one, the copy in memory is
// taken, or else the file. If the date is new or missing, or that file gave nothing, the body is
// parsed in full. Without a body, or with one that does not parse, the file is the last resort.
std::optional<FeaturesFetchPayload> FeatureFlagService::ReadFetched(const std::optional<std::string>& body,
                                                                    const Snapshot& s, DeferredLog& log,
                                                                    std::optional<std::string>& toWrite) {
  std::optional<FeaturesFetchPayload> taken;
  if (body) {
    // The date alone says whether the full document needs reading at all.
    const auto date = ReadDateUpdated(*body, log);
    if (s.cachedDate && date && *date == *s.cachedDate) {
      if (s.cachedPayload) taken = s.cachedPayload;
      else taken = ReadCacheFile(s.cachePath, s.decryptionKey, log);
    }
    if (!taken) {
      std::string error;
      taken = DeserializeFeatures(*body, s.decryptionKey, error);
      if (!taken) {
        log.emplace_back(engine::LogType::Error, "Full deserialization failed: " + error);
      } else if (taken->dateUpdated && !(s.cachedDate && *s.cachedDate == *taken->dateUpdated)) {
        toWrite = *body;  // kept as served, so encrypted parts stay encrypted on disk
      }
    }
  }
  if (!taken) taken = ReadCacheFile(s.cachePath, s.decryptionKey, log);
  return taken;
}

// Writes run one after another, each replacing the file atomically: a reader sees the old copy
// or the new one, and an older document never lands after a newer one.
void FeatureFlagService::WriteCacheInBackground(std::string document) {
  std::lock_guard lock(_writeMutex);
  std::shared_future<void> previous = _lastWrite;
  // The task captures its own path, logger and text, so it does not touch the service while
  // running. Holding the previous future forms the chain: the third write waits for the second,
  // which waited for the first.
  _lastWrite =
      std::async(std::launch::async, [previous, path = _cachePath, logger = _logger, document = std::move(document)] {
        if (previous.valid()) previous.wait();
        std::string error;
        if (!engine::prefs::WriteFileAtomically(path, document, &error)) {
          // This runs on the write's own thread, so the log line is handed to the main thread.
          foundation::utilities::MainThreadDispatcher::Enqueue(
              [logger, error] { logger->Log("Failed to write features cache: " + error, engine::LogType::Error); });
        }
      }).share();
}

// The future is copied under the lock but waited on outside it, so a slow write does not block a
// caller queuing another. Waiting for the last write covers the earlier ones, as each waits for
// its predecessor.
void FeatureFlagService::WaitForCacheWrite() {
  std::shared_future<void> last;
  {
    std::lock_guard lock(_writeMutex);
    last = _lastWrite;
  }
  if (last.valid()) last.wait();
}

// Replaces the whole evaluator. It reads _attributes, so those must be set first; the
// sticky-bucket service and logger factory are the same objects each time.
void FeatureFlagService::CreateEvaluator(const FeatureFetchOutcome& outcome) {
  ff::Context context;
  context.enabled = true;
  context.features = outcome.features.is_object() ? outcome.features : json::object();
  context.savedGroups = outcome.savedGroups;
  context.experiments = outcome.experiments;
  context.attributes = _attributes.is_object() ? _attributes : json::object();
  // The evaluator keeps the callback, so it checks for an expired pointer or a false flag before
  // using the service.
  std::weak_ptr<bool> alive = _alive;
  context.trackingCallback = [this, alive](const json& experiment, const json& result) {
    if (auto a = alive.lock(); a && *a) OnExperimentTracked(experiment, result);
  };
  context.stickyBucketService = _sticky;
  context.loggerFactory = _loggerFactory;
  _evaluator = std::make_unique<ff::Client>(std::move(context));
}

// The attributes are stored before the fetch and stay after a failure, so a later RefreshAsync can
// do without its own. The cached features and evaluator change only on success.
engine::Task<bool> FeatureFlagService::InitializeAsync(json attributes, engine::CancellationToken cancellation) {
  _attributes = std::move(attributes);
  const FeatureFetchOutcome outcome = co_await FetchFeaturesAsync(std::move(cancellation));
  if (!outcome.success) {
    if (!NothingToFetch()) _logger->Log("Initialization failed. Could not fetch features.", engine::LogType::Error);
    co_return false;
  }
  _cachedFeatures = outcome;
  _cachedDateUpdated = outcome.dateUpdated;
  CreateEvaluator(outcome);
  _isInitialized = true;
  _logger->Log("FeatureFlagService initialized");
  co_return true;
}

// Attributes given here replace the stored ones whole, without merging, and stay even if the fetch
// fails. A failed fetch leaves the current features and evaluator in use.
engine::Task<bool> FeatureFlagService::RefreshAsync(std::optional<json> attributes,
                                                    engine::CancellationToken cancellation) {
  if (attributes && !attributes->is_null()) _attributes = std::move(*attributes);
  if (_attributes.is_null()) {
    _logger->Log("Attributes are null. Refresh failed.", engine::LogType::Error);
    co_return false;
  }
  const FeatureFetchOutcome outcome = co_await FetchFeaturesAsync(std::move(cancellation));
  if (!outcome.success) {
    _logger->Log("Refresh failed. Could not fetch features.", engine::LogType::Error);
    co_return false;
  }
  // Without a cached date every successful fetch rebuilds, as there is nothing to compare; with
  // one, only a different date does.
  if (!_cachedDateUpdated || (outcome.dateUpdated && !(*outcome.dateUpdated == *_cachedDateUpdated))) {
    _cachedFeatures = outcome;
    _cachedDateUpdated = outcome.dateUpdated;
    CreateEvaluator(outcome);
    // Raised after the new evaluator is in place, so a listener that reads a flag gets the new
    // value.
    FeaturesChanged.Invoke();
    co_return true;
  }
  _logger->Log("dateUpdated hasn't changed. Skipping full re-initialization.");
  // The features stay; new attributes still reach the evaluator, or the refresh would report a
  // success that changed nothing the caller asked for.
  const json wanted = _attributes.is_object() ? _attributes : json::object();
  // Attributes that compare equal leave the evaluator alone and raise no event.
  if (_evaluator && _evaluator->Attributes() != wanted) {
    _evaluator->SetAttributes(wanted);
    _evaluator->RefreshStickyBuckets();
    FeaturesChanged.Invoke();
  }
  co_return true;
}

// Local overrides come first and work even before an evaluator exists. An empty result means that
// the flags are not loaded, which logs an error, or that the evaluator gave null for the key,
// which does not.
std::optional<json> FeatureFlagService::FindFeatureValue(const std::string& key) const {
  if (const auto it = _localOverrides.find(key); it != _localOverrides.end()) return it->second;
  if (!_evaluator) {
    _logger->Log("Feature " + key + " was read before the features were loaded; using the default",
                 engine::LogType::Error);
    return std::nullopt;
  }
  ff::FeatureResult result = _evaluator->EvalFeature(key);
  if (result.value.is_null()) return std::nullopt;
  return std::move(result.value);
}

void FeatureFlagService::OnExperimentTracked(const json& experiment, const json& result) {
  const std::string key = experiment.value("key", std::string());
  // A variation that is missing or cannot be read as an index becomes -1.
  const int variation = ff::ToIndex(result.value("variationId", json(-1))).value_or(-1);
  _logger->Log("Tracking Callback: " + key + " - " + std::to_string(variation));
  // A new evaluator (after a refresh) tracks afresh; the report stays once per pair for the run.
  if (!_reportedExperiments.emplace(key, variation).second) return;
  if (!_analyticsService) {
    _logger->Log("_analyticsService is null", engine::LogType::Error);
    return;
  }
  _analyticsService->ReportEvent(
      "ab_start", analytics::EventParameters{{"name", analytics::AnalyticsEventParameter::FromString(key)},
                                             {"group", analytics::AnalyticsEventParameter::FromInt(variation)}});
}

}  // namespace services::featureflags
