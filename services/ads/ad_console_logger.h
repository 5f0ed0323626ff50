#pragma once
#include <string_view>

#include "engine/core/log.h"

namespace services::ads {

// A switchable console logger for the ad package.
class AdConsoleLogger {
 public:
  explicit AdConsoleLogger(bool enabled) : _enabled(enabled) {}
  void Log(std::string_view message, engine::LogType level) const;

 private:
  bool _enabled;
};

}  // namespace services::ads
