#pragma once
#include "services/ads/ad_unit_handler_base.h"

namespace services::ads {

// The interstitial unit: shown between races; its revenue is reported when the SDK pays it.
class InterstitialAdHandler final : public AdUnitHandlerBase {
 public:
  using AdUnitHandlerBase::AdUnitHandlerBase;
  [[nodiscard]] bool IsReady() const override;

 protected:
  void InitUnit() override;
  void RequestLoad() override;
  void RequestShow(const std::string& placement) override;
  void OnShowNotReady() override { Log("Interstitial ad is not ready"); }
  void OnAdRevenuePaid(const std::string& id, const AdCallbackData& info) override;
  [[nodiscard]] std::string HandlerName() const override { return "InterstitialAdHandler"; }
  [[nodiscard]] std::string UnitLabel() const override { return "Interstitial ad"; }
};

}  // namespace services::ads
