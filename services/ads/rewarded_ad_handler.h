#pragma once
#include "services/ads/ad_unit_handler_base.h"

namespace services::ads {

// The rewarded unit: a show is true only when the SDK paid the reward.
class RewardedAdHandler final : public AdUnitHandlerBase {
 public:
  using AdUnitHandlerBase::AdUnitHandlerBase;
  // How long a close waits for a reward the network sends after it (real seconds).
  static constexpr double kLateRewardSeconds = 0.5;
  [[nodiscard]] bool IsReady() const override;

 protected:
  void InitUnit() override;
  void RequestLoad() override;
  void RequestShow(const std::string& placement) override;
  void OnAdRevenuePaid(const std::string& id, const AdCallbackData& info) override;
  void CompleteAfterHidden(bool result) override;
  [[nodiscard]] std::string HandlerName() const override { return "RewardedAdHandler"; }
  // No ad was watched, so nothing is earned.
  [[nodiscard]] bool ForcedOffResult() const override { return false; }
  [[nodiscard]] std::string UnitLabel() const override { return "Rewarded ad"; }
  void OnAdReceivedReward(const std::string& id, const AdCallbackData& info);

 private:
  engine::Task<> CompleteUnlessRewarded(std::uint64_t serial);
  std::uint64_t _rewardedSerial = 0;
};

}  // namespace services::ads
