/*
 * Turns log calls into entries and delivers each one to the console and to the registered sinks.
 * The per-type, tagged and exception functions all hand over to the plain Write. It copies the
 * console switch and the sink list out of one shared table under the table's mutex, then prints
 * and calls the sinks with the mutex released. Colour tags are translated for the console alone,
 * just before printing.
 */
#include "engine/core/log.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

namespace engine {
namespace {

struct SinkTable {
  // Guards all the other fields; take it before reading or changing them.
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

// The terminal's code for a colour tag's value: a name or #RRGGBB (an alpha after it is ignored).
std::optional<std::string> ColourCode(std::string_view value) {
  // Names match exactly, in lower case. The values are the parameters of a terminal colour
  // sequence; the long ones spell out red, green and blue.
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {{"black", "30"},
                                                                             {"red", "31"},
                                                                             {"green", "32"},
                                                                             {"yellow", "33"},
                                                                             {"blue", "34"},
                                                                             {"magenta", "35"},
                                                                             {"cyan", "36"},
                                                                             {"white", "37"},
                                                                             {"grey", "90"},
                                                                             {"gray", "90"},
                                                                             {"lime", "92"},
                                                                             {"orange", "38;2;255;165;0"},
                                                                             {"purple", "38;2;160;32;240"}};
  for (const auto& [name, code] : kNames)
    if (value == name) return std::string(code);
  // Only "#RRGGBB" (7 characters) and "#RRGGBBAA" (9) pass, so the loop below can read digits in
  // pairs without running past the end.
  if ((value.size() != 7 && value.size() != 9) || value[0] != '#') return std::nullopt;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string code = "38;2";
  for (std::size_t i = 1; i < value.size(); i += 2) {
    const int hi = hex(value[i]), lo = hex(value[i + 1]);
    // The alpha digits are checked too, so a bad one rejects the whole colour even though its
    // value is not used.
    if (hi < 0 || lo < 0) return std::nullopt;
    // Pairs start at 1, 3 and 5; the alpha pair at 7 is left out. "#FF8000" becomes
    // "38;2;255;128;0".
    if (i < 7) code += ";" + std::to_string(hi * 16 + lo);
  }
  return code;
}

bool StderrIsTerminal() {
  // Asked once and remembered, so redirecting stderr later does not change the answer.
  static const bool terminal = ::isatty(::fileno(stderr)) == 1;
  return terminal;
}

}  // namespace

std::string ConsoleText(std::string_view message, bool terminal) {
  constexpr std::string_view kOpen = "<color=";
  constexpr std::string_view kClose = "</color>";
  if (message.find('<') == std::string_view::npos) return std::string(message);
  std::string out;
  out.reserve(message.size() + 16);
  // Colours nest: a closing tag goes back to the colour around it.
  std::vector<std::string> open;
  // Every switch starts with a reset (the leading 0), so nothing of the previous colour remains.
  // An empty stack or an empty entry means the terminal's default colour.
  auto setColour = [&] { out += open.empty() || open.back().empty() ? "\x1b[0m" : "\x1b[0;" + open.back() + "m"; };
  std::size_t i = 0;
  while (i < message.size()) {
    if (message.compare(i, kOpen.size(), kOpen) == 0) {
      const std::size_t end = message.find('>', i + kOpen.size());
      // An opening tag with no '>' is not a tag: control falls through and its characters are
      // printed as they are.
      if (end != std::string_view::npos) {
        std::string_view value = message.substr(i + kOpen.size(), end - i - kOpen.size());
        // The value may be written in double quotes; the size check keeps a lone quote from
        // counting as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // An unknown colour still pushes an empty entry. Without it, its closing tag would pop the
        // colour around it.
        open.push_back(ColourCode(value).value_or(""));
        if (terminal) setColour();
        i = end + 1;
        continue;
      }
    } else if (message.compare(i, kClose.size(), kClose) == 0) {
      // A closing tag with nothing open is dropped from the text and leaves the stack empty.
      if (!open.empty()) open.pop_back();
      if (terminal) setColour();
      i += kClose.size();
      continue;
    }
    out += message[i++];
  }
  // Tags left open must not colour whatever is printed to the terminal next.
  if (terminal && !open.empty()) out += "\x1b[0m";
  return out;
}

void Debug::Write(LogType type, std::string_view message, const Object* context) {
  auto& t = Table();
  LogEntry entry{type, std::string(message), context};
  // Sinks are called from this copy after the lock ends, so a sink may itself log, add or remove
  // sinks without deadlock. One removed in the meantime can still receive this entry.
  std::vector<LogSink> sinks;
  bool console;
  {
    std::lock_guard lock(t.mutex);
    console = t.console;
    sinks.reserve(t.sinks.size());
    for (auto& [id, s] : t.sinks) sinks.push_back(s);
  }
  if (console) {
    std::fprintf(stderr, "%s%s\n", Prefix(type), ConsoleText(entry.message, StderrIsTerminal()).c_str());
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
  // The 3 is for the brackets and the space: tag "Net" with "up" gives "[Net] up", 3 + 3 + 2
  // characters.
  line.reserve(t.name.size() + 3 + m.size());
  line.append("[").append(t.name).append("] ").append(m);
  Write(type, line, c);
}
void Debug::LogException(const std::exception& e, const Object* c) { Write(LogType::Exception, e.what(), c); }
void Debug::LogException(std::exception_ptr e, const Object* c) {
  try {
    // Rethrowing is how the type behind the pointer is recovered. A null pointer must not be
    // rethrown, so it logs nothing.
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
  // Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove a
  // newer sink.
  int id = t.nextId++;
  t.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Debug::RemoveSink(int id) {
  auto& t = Table();
  std::lock_guard lock(t.mutex);
  // An id that is not in the table removes nothing.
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
