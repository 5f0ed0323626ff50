#include "services/ads/rewarded_ad_handler.h"

#include "engine/sdk/ads/ad_mediation.h"
#include "engine/core/world.h"

namespace services::ads {

using engine::sdk::ads::AdInfo;
using engine::sdk::ads::AdMediation;
using engine::sdk::ads::Reward;

void RewardedAdHandler::InitUnit() {
  Log("Initialize rewarded ads called");
  auto& events = engine::World::Current().GetExtension<AdMediation>().Rewarded;
  sdkSubscriptions.push_back(events.OnAdReceivedRewardEvent.SubscribeScoped(
      [this](std::string id, Reward, AdInfo info) { OnAdReceivedReward(id, AdCallbackData(std::move(info))); }));
  // A close alone earns nothing: only the reward call makes the show true.
  SubscribeUnitEvents(events, false);
  Load();
}

bool RewardedAdHandler::IsReady() const {
  return engine::World::Current().GetExtension<AdMediation>().IsRewardedAdReady(adUnitId);
}

void RewardedAdHandler::RequestLoad() { engine::World::Current().GetExtension<AdMediation>().LoadRewardedAd(adUnitId); }

void RewardedAdHandler::RequestShow(const std::string& placement) {
  engine::World::Current().GetExtension<AdMediation>().ShowRewardedAd(adUnitId, placement);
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

}  // namespace services::ads
