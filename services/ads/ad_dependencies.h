#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/contracts/event_sink.h"
#include "services/contracts/flag_source.h"

namespace services::ads {

// The player's place in the level progression (the level record).
class ILevelProgressSource {
 public:
  virtual ~ILevelProgressSource() = default;
  [[nodiscard]] virtual int CurrentSeriesIndex() const = 0;
  [[nodiscard]] virtual int CurrentLevelIndex() const = 0;
};

// Blocks all touch input while an ad is up (the runtime UI's block screen).
class IScreenBlocker {
 public:
  virtual ~IScreenBlocker() = default;
  virtual void BlockScreen() = 0;
  virtual void UnblockScreen() = 0;
};

// One ad impression's revenue for the attribution SDK.
struct AdRevenueRecord {
  std::string monetizationNetwork;
  std::string mediationNetwork;
  std::string currency;
  double revenue = 0;
};

// The attribution SDK's ad-revenue call.
class IAdRevenueSink {
 public:
  virtual ~IAdRevenueSink() = default;
  virtual void LogAdRevenue(const AdRevenueRecord& record,
                            const std::vector<std::pair<std::string, std::string>>& extra) = 0;
};

// What the ad service uses of the rest of the game. Analytics and attribution are resolved through
// the service locator when not given here.
struct AdServiceDependencies {
  std::shared_ptr<contracts::IFlagSource> flags;
  std::shared_ptr<ILevelProgressSource> levelProgress;
  std::shared_ptr<IScreenBlocker> screenBlocker;
  std::shared_ptr<contracts::IEventSink> analytics;
  std::shared_ptr<IAdRevenueSink> attribution;
  // The device's country code for the revenue reports; empty (or none given) when unknown.
  std::function<std::string()> country;
};

}  // namespace services::ads
