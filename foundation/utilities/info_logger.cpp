/*
 * Writes messages to the engine log under the logger's name, testing the switch separately for
 * each kind.
 */
#include "foundation/utilities/info_logger.h"

namespace foundation::utilities {

InfoLogger::InfoLogger(std::string loggerName, std::string logColor, bool enableLog)
    : _enableLog(enableLog), _loggerName(std::move(loggerName)), _logColor(std::move(logColor)) {}

void InfoLogger::Log(std::string_view message, engine::LogType kind) const {
  switch (kind) {
    case engine::LogType::Warning:
      if (_enableLog) engine::Debug::LogWarning(engine::LogTag{_loggerName}, message);
      return;
    case engine::LogType::Log:
      // The text is joined only when the switch is on, so a muted message builds no string.
      if (_enableLog)
        engine::Debug::Log("<color=" + _logColor + ">[" + _loggerName + "]</color> " + std::string(message));
      return;
    default: engine::Debug::LogError(engine::LogTag{_loggerName}, message); return;
  }
}

}  // namespace foundation::utilities
