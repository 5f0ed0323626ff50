#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;

// The engine's log kinds, numbered as the game's loggers expect.
enum class LogType : std::uint8_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct LogEntry {
  LogType type;
  std::string message;
  const Object* context;
};

using LogSink = std::function<void(const LogEntry&)>;

// Who is speaking: a class or a system's name, printed in brackets before the message
// ("[RaceEndState] ..."). The one way to put a tag on a line: never type it into the message.
struct LogTag {
  std::string_view name;
};

class Debug {
 public:
  static void Log(std::string_view message, const Object* context = nullptr);
  static void LogWarning(std::string_view message, const Object* context = nullptr);
  static void LogError(std::string_view message, const Object* context = nullptr);
  static void LogAssertion(std::string_view message, const Object* context = nullptr);
  static void LogException(const std::exception& e, const Object* context = nullptr);
  static void LogException(std::exception_ptr e, const Object* context = nullptr);
  static void Write(LogType type, std::string_view message, const Object* context = nullptr);
  // The same with the speaker's tag.
  static void Log(LogTag tag, std::string_view message, const Object* context = nullptr);
  static void LogWarning(LogTag tag, std::string_view message, const Object* context = nullptr);
  static void LogError(LogTag tag, std::string_view message, const Object* context = nullptr);
  static void Write(LogType type, LogTag tag, std::string_view message, const Object* context = nullptr);

  // Sinks receive every entry; returns an id for RemoveSink.
  static int AddSink(LogSink sink);
  static void RemoveSink(int id);
  // The console sink prints to stderr; tests and headless runs may silence it.
  static void SetConsoleEnabled(bool enabled);
  static bool IsConsoleEnabled();
};

// What the console prints for a log text: the rich-text colour tags the loggers put around their
// names ("<color=blue>[Firebase]</color>") become terminal colours when the console is a terminal
// and are dropped otherwise. Sinks always get the text as it was logged.
[[nodiscard]] std::string ConsoleText(std::string_view message, bool terminal);

}  // namespace engine
