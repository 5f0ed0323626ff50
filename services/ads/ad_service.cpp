/*
 * Starts the ad SDK and decides when ads may be shown. Initialize() begins the start, and the
 * SDK's event completes it by initializing the rewarded and interstitial handlers. Interstitials
 * must first pass the remote configuration, the time since the last ad and the player's level;
 * rewarded ads go straight to their handler. What the handlers report is passed on through the
 * service's own events.
 */
#include "services/ads/ad_service.h"

#include <limits>

#include "engine/core/time.h"
#include "engine/sdk/ads/ad_mediation.h"
#include "engine/text/format.h"
#include "foundation/localdata/storage.h"
#include "services/ads/ad_local_data.h"
#include "engine/core/world.h"

namespace services::ads {

using engine::sdk::ads::AdMediation;

AdService::AdService(AdUnitIds ids, AdServiceDependencies deps) : _ids(std::move(ids)), _deps(std::move(deps)) {
  // The handlers keep the address of the logger and the callbacks below capture this, so the
  // service must stay where it was constructed.
  rewardedHandler = std::make_unique<RewardedAdHandler>(_ids.rewarded, &_logger);
  interstitialHandler = std::make_unique<InterstitialAdHandler>(_ids.interstitial, &_logger);
  // The service's own ad events pass on what the handlers report.
  for (AdUnitHandlerBase* h : {static_cast<AdUnitHandlerBase*>(rewardedHandler.get()),
                               static_cast<AdUnitHandlerBase*>(interstitialHandler.get())}) {
    _handlerEvents.push_back(h->AdFinished.SubscribeScoped([this](const AdCallbackData& d) { _adFinished.Invoke(d); }));
    _handlerEvents.push_back(
        h->RevenuePaid.SubscribeScoped([this](const AdCallbackData& d) { _revenuePaid.Invoke(d); }));
  }
}

AdService::~AdService() { Dispose(); }

// The SDK's event callback captures this, so the subscription is dropped before the service goes
// away.
void AdService::Dispose() { _sdkInitialized.Reset(); }

void AdService::SetLogEnabled(bool enabled) { _logger.SetEnableLog(enabled); }

void AdService::Initialize() {
  // A start in progress is not started again; a failed one may be retried, on one subscription.
  if (_isInitialized || _isInitializing) return;
  _logger.Log("Initialize ad service");
  // Set before the SDK is called: if the event arrives during InitializeSdk(), OnSdkInitialized()
  // clears the flag and nothing sets it again afterwards.
  _isInitializing = true;
  auto& sdk = engine::World::Current().GetExtension<AdMediation>();
  sdk.SetVerboseLogging(_logger.EnableLog());
  if (!_sdkInitialized.IsActive())
    _sdkInitialized = sdk.OnSdkInitializedEvent.SubscribeScoped(
        [this](engine::sdk::ads::SdkConfiguration c) { OnSdkInitialized(c.isSuccessfullyInitialized); });
  sdk.InitializeSdk({_ids.rewarded, _ids.interstitial});
}

void AdService::OnSdkInitialized(bool success) {
  // After a failure both flags end up false, which is what lets a later Initialize() through.
  _isInitialized = success;
  if (success) {
    _logger.Log("Max sdk initialized");
    rewardedHandler->Initialize(_deps);
    interstitialHandler->Initialize(_deps);
  } else {
    _logger.Log("Max sdk initialization failed", engine::LogType::Error);
  }
  _isInitializing = false;
}

float AdService::TimeSinceLastInterstitial() const {
  const float last = foundation::localdata::Storage::GetData<AdLocalData>().lastAdWatchTime;
  // 0 means no ad has finished yet; the largest float makes the first interstitial pass any
  // frequency.
  if (last == 0) return std::numeric_limits<float>::max();
  return engine::Time::RealtimeSinceStartup() - last;
}

bool AdService::IsInterstitialAvailable() {
  bool enabled = true;
  float frequency = kDefaultInterstitialFrequency;
  // Without a flag source, or before it is ready, the defaults hold: interstitials on at the
  // default frequency.
  if (_deps.flags && _deps.flags->IsInitialized()) {
    std::optional<bool> enabledField;
    try {
      auto config = _deps.flags->GetFeatureJson("TQL_AdConfig").value_or(engine::serialization::Json::object());
      if (!config.is_object()) throw std::runtime_error("TQL_AdConfig is not a JSON object");
      if (auto it = config.find("interstitial_enabled"); it != config.end() && !it->is_null()) {
        if (!it->is_boolean()) throw std::runtime_error("interstitial_enabled is not a flag");
        enabledField = it->get<bool>();
      }
      // A configuration without the field, or no configuration at all, turns interstitials off.
      // This differs from a mistyped one, which throws and leaves them on.
      enabled = enabledField.value_or(false);
      if (enabled) {
        // Without a frequency the built-in 30 seconds stay: 0 would show an ad after every race.
        if (auto it = config.find("interstitial_frequency"); it != config.end() && !it->is_null()) {
          if (!it->is_number_integer()) throw std::runtime_error("interstitial_frequency is not a whole number");
          const auto f = it->get<std::int64_t>();
          if (f < 0 || f > 86400) throw std::runtime_error("interstitial_frequency is out of range");
          frequency = static_cast<float>(f);
        }
      }
    } catch (const std::exception& e) {
      // A mistyped value is a content error, not a switch: the defaults stand.
      _logger.Log(engine::text::Format("Bad ad configuration: {0}; interstitials stay on, every {1} s", e.what(),
                                       kDefaultInterstitialFrequency),
                  engine::LogType::Error);
      // The frequency is checked only when the field was true, so an error arrives here with the
      // field either unread or true, and interstitials stay on in both cases.
      enabled = enabledField.value_or(true);
      frequency = kDefaultInterstitialFrequency;
    }
    if (!enabled) {
      _logger.Log("Interstitial ads are disabled");
      return false;
    }
  }
  const float since = TimeSinceLastInterstitial();
  // With a frequency of 30 and an ad finished at second 100, a request at 120 is refused (20 <
  // 30), while one at 130 passes because the limit itself counts as enough.
  if (since < frequency) {
    _logger.Log(engine::text::Format("Interstitial ad not available. TimeSinceLastInterstitial: {0}. Frequency: {1}",
                                     since, frequency));
    return false;
  }
  const int minLevel = foundation::localdata::Storage::GetData<AdLocalData>().minLevelBeforeAds;
  const int series = _deps.levelProgress ? _deps.levelProgress->CurrentSeriesIndex() : 0;
  const int level = _deps.levelProgress ? _deps.levelProgress->CurrentLevelIndex() : 0;
  // The minimum applies only within series 0. With a minimum of 4, level 3 of series 0 is refused
  // and level 4 passes, as does level 0 of series 1. Without a progress source both values are 0,
  // so the minimum decides.
  if (series != 0 || level >= minLevel) {
    _logger.Log("Interstitial ad available");
    return true;
  }
  _logger.Log(engine::text::Format(
      "Interstitial ad not showing before min required level. Current level: {0}. Min level before ad: {1}", level,
      minLevel));
  return false;
}

engine::Task<bool> AdService::ShowInterstitialAsync(const std::string& placement) {
  if (IsInterstitialAvailable()) return interstitialHandler->ShowAdAsync(placement);
  // A refusal is an already completed task holding false, so callers can await it just like a
  // shown ad.
  engine::TaskCompletionSource<bool> no;
  no.TrySetResult(false);
  return no.GetTask();
}

engine::Task<bool> AdService::ShowRewardedAsync(const std::string& placement, const std::string& detail) {
  // The detail is set first so that the handler has it when the ad starts. None of the
  // interstitial checks apply here.
  rewardedHandler->SetRewardDetail(detail);
  return rewardedHandler->ShowAdAsync(placement);
}

}  // namespace services::ads
