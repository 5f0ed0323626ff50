#include "services/ads/rewarded_ad_handler.h"

#include "engine/sdk/ads/ad_mediation.h"
#include "foundation/localdata/storage.h"
#include "services/ads/ad_local_data.h"
#include "engine/core/world.h"

namespace services::ads {

using engine::sdk::ads::AdInfo;
using engine::sdk::ads::AdMediation;
using engine::sdk::ads::ErrorInfo;
using engine::sdk::ads::Reward;

void RewardedAdHandler::InitUnit() {
  Log("Initialize rewarded ads called");
  auto& events = engine::World::Current().GetExtension<AdMediation>().Rewarded;
  sdkSubscriptions.push_back(events.OnAdHiddenEvent.SubscribeScoped(
      [this](std::string id, AdInfo info) { OnAdHidden(id, AdCallbackData(std::move(info)), false); }));
  sdkSubscriptions.push_back(events.OnAdReceivedRewardEvent.SubscribeScoped(
      [this](std::string id, Reward, AdInfo info) { OnAdReceivedReward(id, AdCallbackData(std::move(info))); }));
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

bool RewardedAdHandler::IsReady() const {
  return engine::World::Current().GetExtension<AdMediation>().IsRewardedAdReady(adUnitId);
}

void RewardedAdHandler::Load() {
  if (IsReady()) {
    Log("Rewarded ad already loaded");
  } else if (isLoading) {
    Log("Rewarded ad is already loading");
  } else {
    isLoading = true;
    engine::World::Current().GetExtension<AdMediation>().LoadRewardedAd(adUnitId);
  }
}

engine::Task<bool> RewardedAdHandler::Show(const std::string& placement) {
  if (foundation::localdata::Storage::GetData<AdLocalData>().forceDisableAds) {
    CompleteShow(true);
  } else if (IsReady()) {
    engine::World::Current().GetExtension<AdMediation>().ShowRewardedAd(adUnitId, placement);
  } else {
    CompleteShow(false);
  }
  return PendingShowTask();
}

void RewardedAdHandler::OnAdReceivedReward(const std::string& id, const AdCallbackData& info) {
  (void)id;
  _rewardedSerial = ShowSerial();
  RaiseAdFinished(info);
  CompleteShow(true);
  StampAdRecord();
  Log("OnRewardedAdReceivedReward");
}

// The impression is paid whether or not the player earned the reward, so it is reported here.
void RewardedAdHandler::OnAdRevenuePaid(const std::string& id, const AdCallbackData& info) {
  AdUnitHandlerBase::OnAdRevenuePaid(id, info);
  ReportImpression(info, true);
}

void RewardedAdHandler::OnAdHidden(const std::string& id, const AdCallbackData& info, bool result) {
  AdUnitHandlerBase::OnAdHidden(id, info, result);
  StampAdRecord();
}

void RewardedAdHandler::CompleteAfterHidden(bool result) {
  if (result || _rewardedSerial == ShowSerial()) {
    CompleteShow(result);
    return;
  }
  // Some networks close the ad before they pay the reward: give the reward a moment to arrive.
  CompleteUnlessRewarded(ShowSerial()).Forget();
}

engine::Task<> RewardedAdHandler::CompleteUnlessRewarded(std::uint64_t serial) {
  co_await engine::Delay(kLateRewardSeconds, engine::DelayType::Unscaled, Lifetime());
  if (serial == ShowSerial() && _rewardedSerial != serial) CompleteShow(false);
}

void RewardedAdHandler::OnAdDisplayFailed(const std::string& id, const AdErrorData& error, const AdCallbackData& info) {
  AdUnitHandlerBase::OnAdDisplayFailed(id, error, info);
  const ErrorInfo* e = error.GetAs<ErrorInfo>();
  Log("Rewarded ad display error: \n" + (e ? e->message : error.Message()));
}

}  // namespace services::ads
