#pragma once
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "foundation/utilities/info_logger.h"
#include "services/ads/ad_dependencies.h"
#include "services/ads/ad_unit_ids.h"
#include "services/ads/i_ad_service.h"
#include "services/ads/interstitial_ad_handler.h"
#include "services/ads/rewarded_ad_handler.h"

namespace services::ads {

// Starts the ad SDK with the game's two units, owns their handlers and gates interstitials by the
// remote ad configuration, the time since the last ad and the player's level. One per run.
class AdService final : public IAdService {
 public:
  static constexpr float kDefaultInterstitialFrequency = 30.0f;

  AdService(AdUnitIds ids, AdServiceDependencies deps);
  ~AdService() override;

  std::uint64_t SubscribeAdFinished(AdEventHandler handler) override {
    return _adFinished.Subscribe(std::move(handler));
  }
  void UnsubscribeAdFinished(std::uint64_t token) override { _adFinished.Unsubscribe(token); }
  std::uint64_t SubscribeRevenuePaid(AdEventHandler handler) override {
    return _revenuePaid.Subscribe(std::move(handler));
  }
  void UnsubscribeRevenuePaid(std::uint64_t token) override { _revenuePaid.Unsubscribe(token); }
  [[nodiscard]] bool IsInitialized() const override { return _isInitialized; }
  [[nodiscard]] bool IsInitializing() const override { return _isInitializing; }
  void Initialize() override;
  engine::Task<bool> ShowRewardedAsync(const std::string& placement, const std::string& detail) override;
  engine::Task<bool> ShowInterstitialAsync(const std::string& placement) override;

  // The interstitial gate: remote config, time since the last ad, the player's level.
  [[nodiscard]] bool IsInterstitialAvailable();
  // Real seconds since the last ad finished; the largest float before the first.
  [[nodiscard]] float TimeSinceLastInterstitial() const;
  void SetLogEnabled(bool enabled);
  // Drops the SDK subscription early (the destructor does it too).
  void Dispose();

  [[nodiscard]] RewardedAdHandler& Rewarded() { return *rewardedHandler; }
  [[nodiscard]] InterstitialAdHandler& Interstitial() { return *interstitialHandler; }
  [[nodiscard]] foundation::utilities::InfoLogger& Logger() { return _logger; }

 private:
  void OnSdkInitialized(bool success);

  foundation::utilities::InfoLogger _logger{"AdService", "yellow", false};
  AdUnitIds _ids;
  AdServiceDependencies _deps;
  std::unique_ptr<RewardedAdHandler> rewardedHandler;
  std::unique_ptr<InterstitialAdHandler> interstitialHandler;
  bool _isInitialized = false;
  bool _isInitializing = false;
  engine::Event<const AdCallbackData&> _adFinished;
  engine::Event<const AdCallbackData&> _revenuePaid;
  engine::Subscription _sdkInitialized;
  std::vector<engine::Subscription> _handlerEvents;
};

}  // namespace services::ads
