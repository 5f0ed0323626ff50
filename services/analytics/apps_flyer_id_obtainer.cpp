/*
 * Polls the attribution SDK for its id and hands it to the analytics provider once that provider
 * has either started or failed. The entry points feed one another: the hook launches the resolving
 * overload, which passes what it found to the polling one. Services are resolved once, before
 * polling, so one registered later is not picked up.
 */
#include "services/analytics/apps_flyer_id_obtainer.h"

#include "engine/core/application.h"
#include "engine/tasks/awaiters.h"
#include "foundation/injection/service_locator.h"
#include "foundation/utilities/info_logger.h"
#include "services/analytics/apps_flyer_analytics_provider.h"
#include "services/analytics/firebase_analytics_provider.h"

namespace services::analytics {

void AppsFlyerIdObtainer::Initialize() { InitializeAsync().Forget(); }

engine::Task<> AppsFlyerIdObtainer::InitializeAsync() {
  std::shared_ptr<FirebaseAnalyticsProvider> provider;
  (void)foundation::injection::ServiceLocator::TryResolve(provider);
  std::shared_ptr<AppsFlyerAnalyticsProvider> attribution;
  std::shared_ptr<engine::sdk::attribution::AttributionSdk> sdk;
  // Sharing the provider's SDK object means the id comes from the same instance that sends the
  // events.
  if (foundation::injection::ServiceLocator::TryResolve(attribution)) sdk = attribution->SdkPointer();
  co_await InitializeAsync(std::move(provider), std::move(sdk));
}

// The wait is bounded: an analytics start-up that never ends (or no provider at all) must not
// keep a poll running for the whole session.
engine::Task<> AppsFlyerIdObtainer::InitializeAsync(std::shared_ptr<FirebaseAnalyticsProvider> provider,
                                                    std::shared_ptr<engine::sdk::attribution::AttributionSdk> sdk) {
  if (engine::Application::IsEditor()) co_return;
  const foundation::utilities::InfoLogger logger("AppsFlyer", "blue", true);
  std::string id;
  // A null provider never counts as settled, so leaving the loop normally guarantees that provider
  // is set.
  auto settled = [&] { return provider && (provider->IsReady() || provider->InitializationFailed()); };
  int polls = 0;
  while (id.empty() || !settled()) {
    // With 24 polls of 5 seconds, the wait ends after about 120 seconds of game time.
    if (polls++ >= kMaxPolls) {
      logger.Log("Could not send apps flyer id: no id or no finished analytics start-up after " +
                     std::to_string(kMaxPolls) + " tries",
                 engine::LogType::Error);
      co_return;
    }
    co_await engine::Delay(kPollSeconds);
    if (sdk) id = sdk->GetAttributionId();
  }
  logger.Log("MMP id obtained");
  // Failure also ends the wait, but the property is then not set.
  if (provider->InitializationFailed()) {
    logger.Log("Could not send apps flyer id since firebase is initialized with error", engine::LogType::Error);
    co_return;
  }
  provider->SetUserProperty("mmp_id", id);
}

}  // namespace services::analytics
