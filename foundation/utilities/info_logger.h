#pragma once
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace foundation::utilities {

// A named, coloured log writer that a service or component makes for itself. Its switch drops
// warnings and ordinary messages; errors, assertions and exceptions always get through.
class InfoLogger {
 public:
  // logColor is a console rich-text colour: a name ("cyan") or a hex code ("#FFA500").
  InfoLogger(std::string loggerName, std::string logColor, bool enableLog);

  // Kinds in the engine's numbering: 2 warning, 3 ordinary message, anything else an error.
  void Log(std::string_view message, engine::LogType kind = engine::LogType::Log) const;

  [[nodiscard]] bool EnableLog() const { return _enableLog; }
  void SetEnableLog(bool enableLog) { _enableLog = enableLog; }
  [[nodiscard]] const std::string& LoggerName() const { return _loggerName; }
  [[nodiscard]] const std::string& LogColor() const { return _logColor; }

 private:
  bool _enableLog;
  std::string _loggerName;
  std::string _logColor;
};

}  // namespace foundation::utilities
