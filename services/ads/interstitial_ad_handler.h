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
  void Load() override;
  void OnAdHidden(const std::string& id, const AdCallbackData& info, bool result) override;
  engine::Task<bool> Show(const std::string& placement) override;
  void OnAdRevenuePaid(const std::string& id, const AdCallbackData& info) override;
  void OnAdDisplayFailed(const std::string& id, const AdErrorData& error, const AdCallbackData& info) override;
  [[nodiscard]] std::string HandlerName() const override { return "InterstitialAdHandler"; }
};

}  // namespace services::ads
