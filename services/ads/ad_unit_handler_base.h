#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/tasks/tasks.h"
#include "foundation/utilities/info_logger.h"
#include "services/ads/ad_callback_data.h"
#include "services/ads/ad_dependencies.h"

namespace engine::sdk::ads {
struct AdFormatEvents;
}

namespace services::ads {

// What both ad units share: the show a caller awaits while input is blocked, the reload loop with
// exponential back-off after failures, and the finished and revenue events.
class AdUnitHandlerBase {
 public:
  AdUnitHandlerBase(std::string adUnitId, foundation::utilities::InfoLogger* logger);
  virtual ~AdUnitHandlerBase();
  AdUnitHandlerBase(const AdUnitHandlerBase&) = delete;
  AdUnitHandlerBase& operator=(const AdUnitHandlerBase&) = delete;

  // Resolves analytics and attribution, then binds the unit and loads the first ad. Once.
  void Initialize(const AdServiceDependencies& deps);
  [[nodiscard]] bool IsInitialized() const { return _initialized; }
  // Blocks input and shows; the result says whether the ad ran its course (a reward was paid).
  engine::Task<bool> ShowAdAsync(const std::string& placement);
  void CompleteShow(bool result);
  virtual void SetRewardDetail(std::string detail) { rewardDetail = std::move(detail); }
  [[nodiscard]] virtual bool IsReady() const = 0;
  [[nodiscard]] virtual float GetRetryDelay() const;

  [[nodiscard]] const std::string& AdUnitId() const { return adUnitId; }
  [[nodiscard]] int RetryAttempt() const { return retryAttempt; }
  [[nodiscard]] bool IsLoading() const { return isLoading; }
  [[nodiscard]] bool HasPendingShow() const { return _pendingShow.has_value(); }

  engine::Event<const AdCallbackData&> AdFinished;
  engine::Event<const AdCallbackData&> RevenuePaid;

 protected:
  virtual void InitUnit() = 0;
  virtual void ReloadAd();
  // Loads unless an ad is ready or already loading.
  virtual void Load();
  virtual void OnAdHidden(const std::string& id, const AdCallbackData& info, bool result);
  virtual void OnAdLoadFailed(const std::string& id, const AdErrorData& error);
  // Completes true at once when ads are disabled, false when no ad is ready.
  virtual engine::Task<bool> Show(const std::string& placement);
  virtual void OnAdRevenuePaid(const std::string& id, const AdCallbackData& info);
  virtual void OnAdLoaded(const std::string& id, const AdCallbackData& info);
  virtual void OnAdDisplayFailed(const std::string& id, const AdErrorData& error, const AdCallbackData& info);
  // How a close ends the show; the rewarded unit waits briefly for a reward that comes after it.
  virtual void CompleteAfterHidden(bool result) { CompleteShow(result); }
  [[nodiscard]] virtual std::string HandlerName() const = 0;
  // The unit as the log names it ("Interstitial ad").
  [[nodiscard]] virtual std::string UnitLabel() const = 0;
  // The SDK calls of this unit's format.
  virtual void RequestLoad() = 0;
  virtual void RequestShow(const std::string& placement) = 0;
  virtual void OnShowNotReady() {}
  // What a show answers while ads are forced off: no ad is shown, so the flow goes on, but a
  // reward is only for an ad watched.
  [[nodiscard]] virtual bool ForcedOffResult() const { return true; }

  // Binds the SDK events both formats share; a close reports hiddenResult.
  void SubscribeUnitEvents(engine::sdk::ads::AdFormatEvents& events, bool hiddenResult);

  // The awaitable of the show in progress (completed false when there is none).
  engine::Task<bool> PendingShowTask();
  void Log(const std::string& message, engine::LogType kind = engine::LogType::Log) const;
  void RaiseAdFinished(const AdCallbackData& info);
  // Stamps the ad record once per show: the time every call, the count only the first.
  void StampAdRecord();
  // "ad_impression" and the attribution revenue report; failures are logged.
  void ReportImpression(const AdCallbackData& info, bool rewarded);
  [[nodiscard]] std::uint64_t ShowSerial() const { return _showSerial; }
  [[nodiscard]] engine::CancellationToken Lifetime() const { return _lifetime.Token(); }

  std::string adUnitId;
  int retryAttempt = 0;
  bool isLoading = false;
  foundation::utilities::InfoLogger* logger;
  std::string handlerName;
  int maxRetryExponent = 6;
  std::string rewardDetail;
  std::shared_ptr<contracts::IEventSink> analyticsHub;
  std::shared_ptr<IAdRevenueSink> attribution;
  std::shared_ptr<IScreenBlocker> screenBlocker;
  std::function<std::string()> country;
  // Held by the unit: the SDK's callbacks stop when the handler goes.
  std::vector<engine::Subscription> sdkSubscriptions;

 private:
  engine::Task<> ReloadAfterDelay(float delay);

  std::optional<engine::TaskCompletionSource<bool>> _pendingShow;
  std::uint64_t _showSerial = 0;
  std::uint64_t _stampedSerial = 0;
  bool _screenBlocked = false;
  bool _initialized = false;
  engine::CancellationTokenSource _lifetime;
};

}  // namespace services::ads
