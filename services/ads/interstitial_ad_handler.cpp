#include "services/ads/interstitial_ad_handler.h"

#include "engine/sdk/ads/ad_mediation.h"
#include "foundation/localdata/storage.h"
#include "services/ads/ad_local_data.h"
#include "engine/core/world.h"

namespace services::ads {

using engine::sdk::ads::AdInfo;
using engine::sdk::ads::AdMediation;
using engine::sdk::ads::ErrorInfo;

void InterstitialAdHandler::InitUnit() {
  Log("Initialize interstitial ads called");
  auto& events = engine::World::Current().GetExtension<AdMediation>().Interstitial;
  sdkSubscriptions.push_back(events.OnAdHiddenEvent.SubscribeScoped(
      [this](std::string id, AdInfo info) { OnAdHidden(id, AdCallbackData(std::move(info)), true); }));
  sdkSubscriptions.push_back(events.OnAdRevenuePaidEvent.SubscribeScoped(
      [this](std::string id, AdInfo info) { OnAdRevenuePaid(id, AdCallbackData(std::move(info))); }));
  sdkSubscriptions.push_back(events.OnAdLoadedEvent.SubscribeScoped(
      [this](std::string id, AdInfo info) { OnAdLoaded(id, AdCallbackData(std::move(info))); }));
  sdkSubscriptions.push_back(events.OnAdDisplayFailedEvent.SubscribeScoped([this](std::string id, ErrorInfo e, AdInfo info) {
    OnAdDisplayFailed(id, AdErrorData(e.message, e), AdCallbackData(std::move(info)));
  }));
  sdkSubscriptions.push_back(events.OnAdLoadFailedEvent.SubscribeScoped(
      [this](std::string id, ErrorInfo e) { OnAdLoadFailed(id, AdErrorData(e.message, e)); }));
  Load();
}

bool InterstitialAdHandler::IsReady() const {
  return engine::World::Current().GetExtension<AdMediation>().IsInterstitialReady(adUnitId);
}

void InterstitialAdHandler::Load() {
  if (IsReady()) {
    Log("Interstitial ad already loaded");
  } else if (isLoading) {
    Log("Interstitial ad is already loading");
  } else {
    isLoading = true;
    engine::World::Current().GetExtension<AdMediation>().LoadInterstitial(adUnitId);
  }
}

engine::Task<bool> InterstitialAdHandler::Show(const std::string& placement) {
  if (foundation::localdata::Storage::GetData<AdLocalData>().forceDisableAds) {
    CompleteShow(true);
  } else if (IsReady()) {
    engine::World::Current().GetExtension<AdMediation>().ShowInterstitial(adUnitId, placement);
  } else {
    Log("Interstitial ad is not ready");
    CompleteShow(false);
  }
  return PendingShowTask();
}

void InterstitialAdHandler::OnAdHidden(const std::string& id, const AdCallbackData& info, bool result) {
  AdUnitHandlerBase::OnAdHidden(id, info, result);
  StampAdRecord();
}

void InterstitialAdHandler::OnAdRevenuePaid(const std::string& id, const AdCallbackData& info) {
  AdUnitHandlerBase::OnAdRevenuePaid(id, info);
  ReportImpression(info, false);
  Log("Ad revenue paid");
}

void InterstitialAdHandler::OnAdDisplayFailed(const std::string& id, const AdErrorData& error, const AdCallbackData& info) {
  AdUnitHandlerBase::OnAdDisplayFailed(id, error, info);
  const ErrorInfo* e = error.GetAs<ErrorInfo>();
  Log("Interstitial ad display error: \n" + (e ? e->message : error.Message()));
}

}  // namespace services::ads
