/*
 * Lets the flag SDK log through the service's own logger: a factory makes an adapter for a
 * category, and the adapter forwards lines to the logger that the factory shares with it.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/sdk/featureflags/featureflags.h"
#include "foundation/utilities/info_logger.h"

namespace services::featureflags {

// The flag SDK's log lines, written through the service's logger.
class FeatureFlagLogger : public engine::sdk::featureflags::ILogger {
 public:
  FeatureFlagLogger(std::string category, std::shared_ptr<const foundation::utilities::InfoLogger> logger);
  [[nodiscard]] bool IsEnabled(engine::sdk::featureflags::LogLevel level) const override;
  void Log(engine::sdk::featureflags::LogLevel level, std::string_view message) override;

 private:
  std::string _category;
  // May be null, and then lines are dropped. Shared ownership keeps the target alive as long as
  // the SDK holds this adapter.
  std::shared_ptr<const foundation::utilities::InfoLogger> _logger;
};

// Each CreateLogger call makes a new adapter, even for a category asked for before.
class FeatureFlagLoggerProvider : public engine::sdk::featureflags::ILoggerFactory {
 public:
  explicit FeatureFlagLoggerProvider(std::shared_ptr<const foundation::utilities::InfoLogger> logger)
      : _logger(std::move(logger)) {}
  [[nodiscard]] std::shared_ptr<engine::sdk::featureflags::ILogger> CreateLogger(std::string_view category) override;

 private:
  std::shared_ptr<const foundation::utilities::InfoLogger> _logger;
};

}  // namespace services::featureflags
