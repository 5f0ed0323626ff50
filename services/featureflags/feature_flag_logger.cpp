/*
 * Passes the flag SDK's messages to the service's logger, reducing the SDK's levels to three and
 * putting the category in front, as in "[flags] loaded".
 */
#include "services/featureflags/feature_flag_logger.h"

#include "engine/core/log.h"

namespace services::featureflags {

using engine::sdk::featureflags::LogLevel;

FeatureFlagLogger::FeatureFlagLogger(std::string category,
                                     std::shared_ptr<const foundation::utilities::InfoLogger> logger)
    : _category(std::move(category)), _logger(std::move(logger)) {}

bool FeatureFlagLogger::IsEnabled(LogLevel level) const {
  return level != LogLevel::None && _logger && _logger->EnableLog();
}

// Whether logging is switched on is answered by IsEnabled and not asked again here.
void FeatureFlagLogger::Log(LogLevel level, std::string_view message) {
  if (!_logger || level == LogLevel::None) return;
  const std::string text = "[" + _category + "] " + std::string(message);
  switch (level) {
    case LogLevel::Warning: _logger->Log(text, engine::LogType::Warning); break;
    case LogLevel::Error:
    case LogLevel::Critical: _logger->Log(text, engine::LogType::Error); break;
    default: _logger->Log(text, engine::LogType::Log); break;
  }
}

std::shared_ptr<engine::sdk::featureflags::ILogger> FeatureFlagLoggerProvider::CreateLogger(std::string_view category) {
  // Reported at creation because a logger without a target drops its lines silently; one is still
  // returned, so the caller gets no null.
  if (!_logger) engine::Debug::LogError("Info logger is null");
  return std::make_shared<FeatureFlagLogger>(std::string(category), _logger);
}

}  // namespace services::featureflags
