#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct SinkTable {
  std::mutex mutex;
  std::vector<std::pair<int, LogSink>> sinks;
  int nextId = 1;
  bool console = true;
};

SinkTable& Table() {
  static SinkTable table;
  return table;
}

const char* Prefix(LogType t) {
  switch (t) {
    case LogType::Error: return "Error: ";
    case LogType::Assert: return "Assert: ";
    case LogType::Warning: return "Warning: ";
    case LogType::Exception: return "Exception: ";
    default: return "";
  }
}

}  // namespace

void Debug::Write(LogType type, std::string_view message, const Object* context) {
  auto& t = Table();
  LogEntry entry{type, std::string(message), context};
  std::vector<LogSink> sinks;
  bool console;
  {
    std::lock_guard lock(t.mutex);
    console = t.console;
    sinks.reserve(t.sinks.size());
    for (auto& [id, s] : t.sinks) sinks.push_back(s);
  }
  if (console) {
    std::fprintf(stderr, "%s%s\n", Prefix(type), entry.message.c_str());
  }
  for (auto& s : sinks) s(entry);
}

void Debug::Log(std::string_view m, const Object* c) { Write(LogType::Log, m, c); }
void Debug::LogWarning(std::string_view m, const Object* c) { Write(LogType::Warning, m, c); }
void Debug::LogError(std::string_view m, const Object* c) { Write(LogType::Error, m, c); }
void Debug::LogAssertion(std::string_view m, const Object* c) { Write(LogType::Assert, m, c); }
void Debug::Log(LogTag t, std::string_view m, const Object* c) { Write(LogType::Log, t, m, c); }
void Debug::LogWarning(LogTag t, std::string_view m, const Object* c) { Write(LogType::Warning, t, m, c); }
void Debug::LogError(LogTag t, std::string_view m, const Object* c) { Write(LogType::Error, t, m, c); }
void Debug::Write(LogType type, LogTag t, std::string_view m, const Object* c) {
  std::string line;
  line.reserve(t.name.size() + 3 + m.size());
  line.append("[").append(t.name).append("] ").append(m);
  Write(type, line, c);
}
void Debug::LogException(const std::exception& e, const Object* c) { Write(LogType::Exception, e.what(), c); }
void Debug::LogException(std::exception_ptr e, const Object* c) {
  try {
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    LogException(ex, c);
  } catch (...) {
    Write(LogType::Exception, "unknown exception", c);
  }
}

int Debug::AddSink(LogSink sink) {
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  int id = t.nextId++;
  t.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Debug::RemoveSink(int id) {
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  std::erase_if(t.sinks, [id](const auto& p) { return p.first == id; });
}

void Debug::SetConsoleEnabled(bool enabled) {
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  t.console = enabled;
}

bool Debug::IsConsoleEnabled() {
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  return t.console;
}

}  // namespace engine
