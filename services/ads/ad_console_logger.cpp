/*
 * Sends ad messages to the engine's console under one tag per severity, or drops them when
 * disabled; a level other than Warning or Log goes out as an error.
 */
#include "services/ads/ad_console_logger.h"

#include <string>

namespace services::ads {

void AdConsoleLogger::Log(std::string_view message, engine::LogType level) const {
  if (!_enabled) return;
  if (level == engine::LogType::Warning)
    engine::Debug::LogWarning(engine::LogTag{"Ads:warn"}, "" + std::string(message));
  else if (level == engine::LogType::Log) engine::Debug::Log(engine::LogTag{"Ads:info"}, "" + std::string(message));
  else engine::Debug::LogError(engine::LogTag{"Ads:error"}, "" + std::string(message));
}

}  // namespace services::ads
