#pragma once
#include <functional>
#include <string>

#include "engine/tasks/task.h"
#include "services/ads/ad_callback_data.h"

namespace services::ads {

using AdEventHandler = std::function<void(const AdCallbackData&)>;

// The game's entry point to full-screen ads.
class IAdService {
 public:
  virtual ~IAdService() = default;
  // The service's two ad event lists: an ad finished (closed or rewarded), and revenue was paid.
  virtual std::uint64_t SubscribeAdFinished(AdEventHandler handler) = 0;
  virtual void UnsubscribeAdFinished(std::uint64_t token) = 0;
  virtual std::uint64_t SubscribeRevenuePaid(AdEventHandler handler) = 0;
  virtual void UnsubscribeRevenuePaid(std::uint64_t token) = 0;
  [[nodiscard]] virtual bool IsInitialized() const = 0;
  [[nodiscard]] virtual bool IsInitializing() const = 0;
  // Starts the ad SDK once.
  virtual void Initialize() = 0;
  // True only when the player earned the reward.
  virtual engine::Task<bool> ShowRewardedAsync(const std::string& placement, const std::string& detail) = 0;
  // False at once when the gate says no.
  virtual engine::Task<bool> ShowInterstitialAsync(const std::string& placement) = 0;
};

}  // namespace services::ads
