/*
 * Runs the life of one ad unit: load, show, report, reload. A show opens a completion source,
 * blocks input and asks the derived class to display; the SDK events bound in SubscribeUnitEvents
 * later close that source through CompleteShow. Failures feed a delayed retry loop that ends when
 * a load succeeds. The show serial ties late callbacks to their show, so one ad counts once
 * however many events it ends with. Initialize must run before SDK events can arrive.
 */
#include "services/ads/ad_unit_handler_base.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/sdk/ads/ad_mediation.h"
#include "engine/text/format.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "services/ads/ad_local_data.h"

namespace services::ads {

using contracts::EventParameter;
using engine::sdk::ads::AdInfo;
using engine::sdk::ads::ErrorInfo;

// The logger is borrowed and may be null, in which case Log does nothing. The exponent 6 caps the
// retry delay at 2^6 = 64 seconds.
AdUnitHandlerBase::AdUnitHandlerBase(std::string id, foundation::utilities::InfoLogger* log)
    : adUnitId(std::move(id)), logger(log), maxRetryExponent(6) {}

AdUnitHandlerBase::~AdUnitHandlerBase() {
  // The reload delay and the rewarded unit's late-reward wait both take this token, and both would
  // resume into members of this object.
  _lifetime.Cancel();
  // Nobody may wait forever on a handler that is gone.
  if (_pendingShow) _pendingShow->TrySetResult(false);
}

void AdUnitHandlerBase::Log(const std::string& message, engine::LogType kind) const {
  if (logger) logger->Log("[" + handlerName + "] " + message, kind);
}

void AdUnitHandlerBase::Initialize(const AdServiceDependencies& deps) {
  if (_initialized) return;
  // Set before any work, so a second call cannot bind the SDK events twice.
  _initialized = true;
  // Fetched here because a virtual call in the base constructor would not reach the derived class.
  handlerName = HandlerName();
  analyticsHub = deps.analytics;
  // The locator is only a fallback for a dependency that was not passed in. Missing analytics is
  // logged as an error, missing attribution is not; ReportImpression skips whichever is null.
  if (!analyticsHub) foundation::injection::ServiceLocator::TryResolve(analyticsHub);
  if (!analyticsHub) Log("Analytics service not found", engine::LogType::Error);
  attribution = deps.attribution;
  if (!attribution) foundation::injection::ServiceLocator::TryResolve(attribution);
  screenBlocker = deps.screenBlocker;
  country = deps.country;
  // Last, because it subscribes and starts the first load, and the callbacks use the fields filled
  // above.
  InitUnit();
}

engine::Task<bool> AdUnitHandlerBase::ShowAdAsync(const std::string& placement) {
  Log("ShowAdAsync");
  // A show that is still open ends now instead of waiting forever behind the new one.
  if (_pendingShow && !_pendingShow->IsCompleted()) {
    Log("A new show replaces one still pending; the earlier one completes false", engine::LogType::Warning);
    _pendingShow->TrySetResult(false);
  }
  // Replaces the old source, which is why it had to be completed first: its awaiter could not be
  // reached afterwards.
  _pendingShow.emplace();
  ++_showSerial;
  // A replaced show leaves the screen blocked, so the flag keeps one BlockScreen matched by one
  // UnblockScreen over both shows.
  if (screenBlocker && !_screenBlocked) {
    _screenBlocked = true;
    screenBlocker->BlockScreen();
  }
  return Show(placement);
}

// Show may complete the source before this is called; the caller then gets a task that is already
// finished.
engine::Task<bool> AdUnitHandlerBase::PendingShowTask() {
  if (!_pendingShow) {
    engine::TaskCompletionSource<bool> done;
    done.TrySetResult(false);
    return done.GetTask();
  }
  return _pendingShow->GetTask();
}

// May be called several times for one show. The first result stands: after a reward has set true,
// the false of the following close changes nothing. Input is released before the awaiter is told.
void AdUnitHandlerBase::CompleteShow(bool result) {
  if (_screenBlocked) {
    _screenBlocked = false;
    if (screenBlocker) screenBlocker->UnblockScreen();
  }
  if (_pendingShow) _pendingShow->TrySetResult(result);
}

float AdUnitHandlerBase::GetRetryDelay() const {
  // Attempt 1 gives 2 seconds, attempt 3 gives 8, attempt 6 and later give 64.
  return std::pow(2.0f, static_cast<float>(std::min(maxRetryExponent, retryAttempt)));
}

void AdUnitHandlerBase::ReloadAd() {
  // Cleared first, or Load would take the failed request for one still running and never ask
  // again.
  isLoading = false;
  ++retryAttempt;
  const float delay = GetRetryDelay();
  // Log puts the handler's tag in front.
  Log(engine::text::Format("ReloadAd. Retry attempt: {0}. Retry delay: {1}", retryAttempt, delay));
  ReloadAfterDelay(delay).Forget();
}

// Real time: a race paused at time scale 0 must not freeze the reload.
engine::Task<> AdUnitHandlerBase::ReloadAfterDelay(float delay) {
  co_await engine::Delay(delay, engine::DelayType::Unscaled, Lifetime());
  Load();
}

void AdUnitHandlerBase::RaiseAdFinished(const AdCallbackData& info) {
  // Exceptions from listeners are logged here, so that the caller can still go on to reload and
  // complete the show.
  AdFinished.InvokeHandling(
      [this](std::exception_ptr e) {
        try {
          std::rethrow_exception(e);
        } catch (const std::exception& ex) {
          Log(std::string("AdFinished listener failed: ") + ex.what(), engine::LogType::Error);
        } catch (...) {
          Log("AdFinished listener failed", engine::LogType::Error);
        }
      },
      info);
}

// The callbacks capture this, so their subscriptions are kept in the handler. The unit id is
// passed on but not compared; the two units are told apart by the event set given here.
void AdUnitHandlerBase::SubscribeUnitEvents(engine::sdk::ads::AdFormatEvents& events, bool hiddenResult) {
  sdkSubscriptions.push_back(events.OnAdHiddenEvent.SubscribeScoped([this, hiddenResult](std::string id, AdInfo info) {
    OnAdHidden(id, AdCallbackData(std::move(info)), hiddenResult);
  }));
  sdkSubscriptions.push_back(events.OnAdRevenuePaidEvent.SubscribeScoped(
      [this](std::string id, AdInfo info) { OnAdRevenuePaid(id, AdCallbackData(std::move(info))); }));
  sdkSubscriptions.push_back(events.OnAdLoadedEvent.SubscribeScoped(
      [this](std::string id, AdInfo info) { OnAdLoaded(id, AdCallbackData(std::move(info))); }));
  sdkSubscriptions.push_back(
      events.OnAdDisplayFailedEvent.SubscribeScoped([this](std::string id, ErrorInfo e, AdInfo info) {
        OnAdDisplayFailed(id, AdErrorData(e.message, e), AdCallbackData(std::move(info)));
      }));
  sdkSubscriptions.push_back(events.OnAdLoadFailedEvent.SubscribeScoped(
      [this](std::string id, ErrorInfo e) { OnAdLoadFailed(id, AdErrorData(e.message, e)); }));
}

void AdUnitHandlerBase::Load() {
  if (IsReady()) {
    Log(UnitLabel() + " already loaded");
  } else if (isLoading) {
    Log(UnitLabel() + " is already loading");
  } else {
    // Set before the request: if the SDK answered inside the call, setting it afterwards would
    // overwrite the cleared flag and block later loads.
    isLoading = true;
    RequestLoad();
  }
}

engine::Task<bool> AdUnitHandlerBase::Show(const std::string& placement) {
  // Checked before readiness, so a loaded ad stays unshown too. The interstitial answers true here
  // and the rewarded unit false.
  if (foundation::localdata::Storage::GetData<AdLocalData>().forceDisableAds) {
    CompleteShow(ForcedOffResult());
  } else if (IsReady()) {
    RequestShow(placement);
  } else {
    // No load is requested here; the next ad comes from the load after a close or from the retry
    // loop.
    OnShowNotReady();
    CompleteShow(false);
  }
  return PendingShowTask();
}

void AdUnitHandlerBase::OnAdHidden(const std::string& id, const AdCallbackData& info, bool result) {
  (void)id;
  RaiseAdFinished(info);
  // The next ad is requested at the close, so it can be ready before the next show.
  Load();
  CompleteAfterHidden(result);
  Log("OnAdHidden");
  StampAdRecord();
}

void AdUnitHandlerBase::OnAdLoadFailed(const std::string& id, const AdErrorData& error) {
  (void)id;
  (void)error;
  Log("OnAdLoadFailed");
  // Each failure schedules the next attempt, so loading goes on with growing delays until
  // OnAdLoaded resets the count.
  ReloadAd();
}

void AdUnitHandlerBase::OnAdRevenuePaid(const std::string& id, const AdCallbackData& info) {
  (void)id;
  Log("OnAdRevenuePaid");
  RevenuePaid.Invoke(info);
}

void AdUnitHandlerBase::OnAdLoaded(const std::string& id, const AdCallbackData& info) {
  (void)id;
  (void)info;
  Log("OnAdLoaded");
  isLoading = false;
  // After five failures the wait was 32 seconds; with the count back at zero the next failure
  // waits 2 again.
  retryAttempt = 0;
}

// Neither raises AdFinished nor stamps the record, so an ad that failed to display is not counted
// and does not restart the interstitial clock.
void AdUnitHandlerBase::OnAdDisplayFailed(const std::string& id, const AdErrorData& error, const AdCallbackData& info) {
  (void)id;
  (void)info;
  Log("OnAdDisplayFailed");
  ReloadAd();
  CompleteShow(false);
  const ErrorInfo* e = error.GetAs<ErrorInfo>();
  Log(UnitLabel() + " display error: \n" + (e ? e->message : error.Message()));
}

void AdUnitHandlerBase::StampAdRecord() {
  auto& record = foundation::localdata::Storage::GetData<AdLocalData>();
  record.lastAdWatchTime = engine::Time::RealtimeSinceStartup();
  // One ad is one watch, however many callbacks it ends with.
  if (_stampedSerial != _showSerial) {
    _stampedSerial = _showSerial;
    ++record.adWatchCount;
  }
  record.SaveData();
}

// Data without an AdInfo is reported nowhere. The two sinks have separate try blocks, so a failing
// analytics call does not cost the attribution report.
void AdUnitHandlerBase::ReportImpression(const AdCallbackData& data, bool rewarded) {
  const AdInfo* info = data.GetAs<AdInfo>();
  if (!info) return;
  if (analyticsHub) {
    try {
      contracts::EventParameters p;
      p.emplace_back("ad_format", EventParameter::FromString(info->adFormat));
      p.emplace_back("value", EventParameter::FromDouble(info->revenue));
      p.emplace_back("currency", EventParameter::FromString("USD"));
      p.emplace_back("ad_unit_name", EventParameter::FromString(info->adUnitIdentifier));
      p.emplace_back("ad_platform", EventParameter::FromString("AppLovin"));
      p.emplace_back("ad_source", EventParameter::FromString(info->networkName));
      // Both branches send the same two keys in opposite order, and the tests compare that order.
      // The multiplier is the detail from SetRewardDetail for a rewarded ad and "0" for an
      // interstitial.
      if (rewarded) {
        p.emplace_back("source_type", EventParameter::FromString(info->placement));
        p.emplace_back("total_earned_currency_multiplier", EventParameter::FromString(rewardDetail));
      } else {
        p.emplace_back("total_earned_currency_multiplier", EventParameter::FromString("0"));
        p.emplace_back("source_type", EventParameter::FromString(info->placement));
      }
      analyticsHub->ReportEvent("ad_impression", std::move(p));
    } catch (const std::exception& e) {
      Log(std::string("ad_impression failed: ") + e.what(), engine::LogType::Error);
    }
  }
  if (attribution) {
    try {
      AdRevenueRecord record;
      record.monetizationNetwork = info->networkName.empty() ? "NAN" : info->networkName;
      record.mediationNetwork = "ApplovinMax";
      record.currency = "USD";
      record.revenue = info->revenue;
      // The device's country, never a made-up code: empty when it is not known.
      attribution->LogAdRevenue(record, {{"country", country ? country() : std::string()},
                                         {"ad_unit", info->adUnitIdentifier},
                                         {"ad_type_custom", rewarded ? "rewarded" : "interstitial"},
                                         {"ad_type", info->adFormat},
                                         {"placement", info->placement}});
    } catch (const std::exception& e) {
      Log(std::string("ad revenue report failed: ") + e.what(), engine::LogType::Error);
    }
  }
}

}  // namespace services::ads
