#pragma once
#include <memory>

#include "engine/sdk/attribution/attribution_sdk.h"
#include "engine/tasks/task.h"

namespace services::analytics {

class FirebaseAnalyticsProvider;

// Copies the attribution id into the analytics user property "mmp_id" once the analytics
// start-up has finished. Runs once per application start.
class AppsFlyerIdObtainer {
 public:
  AppsFlyerIdObtainer() = delete;
  // Seconds of game time between two looks, and how many looks before it gives up.
  static constexpr double kPollSeconds = 5.0;
  static constexpr int kMaxPolls = 24;

  // The load-time hook: starts InitializeAsync without waiting for it.
  static void Initialize();
  // Resolves the analytics provider and the attribution provider through the service locator.
  [[nodiscard]] static engine::Task<> InitializeAsync();
  // With the two given (either may be null).
  [[nodiscard]] static engine::Task<> InitializeAsync(std::shared_ptr<FirebaseAnalyticsProvider> provider,
                                                      std::shared_ptr<engine::sdk::attribution::AttributionSdk> sdk);
};

}  // namespace services::analytics
