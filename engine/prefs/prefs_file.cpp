#include "engine/prefs/prefs_file.h"

#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/prefs/atomic_file.h"
#include "engine/prefs/base64.h"
#include "engine/prefs/utf8.h"

namespace engine::prefs {
namespace {

using nlohmann::json;

// The checksums came later without a new version: earlier builds of the game ignore the members
// they do not know and still read the file, and files without them (from before) still load
// here. "checksum" covers all the entries, as earlier builds check it; "checks" holds one
// checksum per entry, so damage costs only the entries it touched.
constexpr int kFormatVersion = 1;

// A temporary this old belongs to no save still running.
constexpr std::chrono::seconds kStaleTemporaryAge{600};

// BLAKE2b of JSON in its canonical form (what parsing and dumping it again gives), so whitespace
// does not matter but any change of a key, a kind or a value does.
std::string Checksum(const json& entries) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  const std::string canonical = entries.dump(-1, ' ', false, json::error_handler_t::replace);
  unsigned char hash[16];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(canonical.data()), canonical.size(),
                     nullptr, 0);
  char hex[sizeof hash * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
  return hex;
}

// The lines that open the two sections, as Serialize writes them.
constexpr std::string_view kChecksHeader = "\"checks\": {";
constexpr std::string_view kEntriesHeader = "\"entries\": {";

// One entry's checksum: its key with its stored value, so a value moved under another key fails.
std::string EntryChecksum(const std::string& key, const json& value) { return Checksum(json::array({key, value})); }

// JSON has no NaN or infinities; they are written as texts so a stored float always reads back.
json FloatToJson(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  return static_cast<double>(f);
}

std::optional<float> FloatFromJson(const json& j) {
  if (j.is_number()) {
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return std::nullopt;
    return static_cast<float>(d);
  }
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN") return std::nanf("");
    if (s == "Infinity") return INFINITY;
    if (s == "-Infinity") return -INFINITY;
  }
  return std::nullopt;
}

std::optional<PrefsValue> ValueFromJson(const json& j) {
  if (!j.is_object() || j.size() != 1) return std::nullopt;
  auto member = j.begin();
  const std::string& kind = member.key();
  const json& v = member.value();
  if (kind == "string" && v.is_string()) return PrefsValue(v.get<std::string>());
  if (kind == "bytes" && v.is_string()) {
    if (auto raw = FromBase64(v.get_ref<const std::string&>())) return PrefsValue(std::move(*raw));
    return std::nullopt;
  }
  if (kind == "int" && v.is_number_integer()) {
    if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
      return PrefsValue(static_cast<std::int32_t>(u));
    }
    auto i = v.get<std::int64_t>();
    if (i < INT32_MIN || i > INT32_MAX) return std::nullopt;
    return PrefsValue(static_cast<std::int32_t>(i));
  }
  if (kind == "float") {
    if (auto f = FloatFromJson(v)) return PrefsValue(*f);
  }
  return std::nullopt;
}

}  // namespace

PrefsFile::PrefsFile(std::filesystem::path path, std::string logName, bool valuesAuthenticated)
    : _path(std::move(path)), _logName(std::move(logName)) {
  const std::string prefix = "[" + _logName + "] Store file " + _path.string();
  RemoveStaleTemporaries(_path, kStaleTemporaryAge);
  FileRead read = ReadWholeFile(_path);
  if (read.status == FileRead::Status::Missing) {
    _wasMissing = true;
    return;
  }
  std::error_code ec;
  if (read.status == FileRead::Status::Failed && std::filesystem::is_directory(_path, ec)) {
    // A folder under the store's name is there to stay: unlike a passing read failure it would
    // block every later run's saves too. It goes aside, as an unreadable file's copy does.
    std::string error;
    _keptAside = KeepAside(_path, ".corrupt", &error);
    if (_keptAside) {
      Debug::LogError(prefix + " is a folder; set it aside as " + _keptAside->string() + " and started empty");
    } else {
      _saveBlocked = true;
      _blockedReason = "a folder stands in its place and could not be set aside";
      Debug::LogError(prefix + " is a folder and could not be set aside (" + error + "); saving is off for this run");
    }
    return;
  }
  if (read.status == FileRead::Status::Failed) {
    // Not being able to read a file says nothing about the file: it stays as it is, and this run
    // must not write defaults over it.
    _saveBlocked = true;
    _blockedReason = "it could not be read at start";
    Debug::LogError(prefix + " could not be read (" + read.error +
                    "); left it in place and will not save this store this run");
    return;
  }
  Contents contents = Read(read.bytes);
  if (!valuesAuthenticated) {
    // Damage found only by the checksum of all the entries cannot be pinned to one of them.
    if (contents.damaged) contents.entries.reset();
    if (contents.entries)
      for (const auto& k : contents.damagedKeys) contents.entries->erase(k);
  }
  // Broken JSON of which nothing could be read is simply unreadable.
  if (contents.entries && contents.entries->empty() && contents.unreadableLines > 0) contents.entries.reset();
  if (contents.entries && contents.badKeys.empty() && contents.damagedKeys.empty() && !contents.damaged &&
      contents.unreadableLines == 0) {
    _entries = std::move(*contents.entries);
    return;
  }

  // Never write over what we could not read: a copy of it goes aside first.
  std::string copyError;
  _keptAside = CopyAside(_path, read.bytes, ".corrupt", &copyError);
  if (!contents.entries) {
    if (_keptAside) {
      Debug::LogError(prefix + " is unreadable (" + contents.problem + "); kept a copy as " + _keptAside->string() +
                      " and started empty");
    } else {
      _saveBlocked = true;
      _blockedReason = "it holds an unreadable earlier store that could not be kept aside";
      Debug::LogError(prefix + " is unreadable (" + contents.problem + ") and could not be kept aside (" + copyError +
                      "); saving is off for this run");
    }
    return;
  }

  _entries = std::move(*contents.entries);
  if (contents.damaged) {
    if (_keptAside) {
      Debug::LogError(prefix + " is damaged (" + contents.problem + "); kept a copy as " + _keptAside->string() +
                      "; each value is still checked on its own");
    } else {
      _saveBlocked = true;
      _blockedReason = "it is damaged and could not be kept aside";
      Debug::LogError(prefix + " is damaged (" + contents.problem + ") and could not be kept aside (" + copyError +
                      "); saving is off for this run");
    }
    return;
  }

  auto quoted = [](const std::vector<std::string>& keys) {
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "\"" : ", \"") + k + "\"";
    return out;
  };
  std::string what;
  if (!contents.badKeys.empty()) what = "unreadable entries " + quoted(contents.badKeys);
  if (!contents.damagedKeys.empty())
    what += (what.empty() ? "" : " and ") + std::string("damaged entries ") + quoted(contents.damagedKeys);
  if (what.empty()) what = "damaged lines";
  const std::string rest = valuesAuthenticated && contents.badKeys.empty()
                               ? "each value is still checked on its own"
                               : "the other " + std::to_string(_entries.size()) + " entries loaded";
  if (_keptAside) {
    Debug::LogError(prefix + " has " + what + " (" + contents.problem + "); kept a copy as " + _keptAside->string() +
                    "; " + rest);
  } else {
    _saveBlocked = true;
    _blockedReason = "it holds unreadable entries that could not be kept aside";
    Debug::LogError(prefix + " has " + what + " (" + contents.problem + ") and could not be kept aside (" + copyError +
                    "); saving is off for this run");
  }
}

const PrefsValue* PrefsFile::Find(std::string_view key) const {
  auto it = _entries.find(key);
  return it == _entries.end() ? nullptr : &it->second;
}

void PrefsFile::Set(std::string_view key, PrefsValue value) {
  if (!IsValidUtf8(key)) throw ArgumentError("preference key is not UTF-8");
  auto it = _entries.find(key);
  if (it == _entries.end()) _entries.emplace(std::string(key), std::move(value));
  else it->second = std::move(value);
  _dirty = true;
}

bool PrefsFile::Erase(std::string_view key) {
  auto it = _entries.find(key);
  if (it == _entries.end()) return false;
  _entries.erase(it);
  _dirty = true;
  return true;
}

void PrefsFile::Clear() {
  if (!_entries.empty()) _dirty = true;
  _entries.clear();
}

bool PrefsFile::Save() {
  if (!_dirty) return true;
  if (_saveBlocked) {
    Debug::LogError(LogTag{_logName}, "Not saving " + _path.string() + ": " + _blockedReason);
    return false;
  }
  std::error_code ec;
  if (_path.has_parent_path()) std::filesystem::create_directories(_path.parent_path(), ec);
  std::string error;
  if (!WriteFileAtomically(_path, Serialize(_entries), &error)) {
    Debug::LogError(LogTag{_logName}, "Save failed: " + error);
    return false;
  }
  _dirty = false;
  return true;
}

std::string PrefsFile::Serialize(const PrefsEntries& entries) {
  json values = json::object();
  for (const auto& [key, value] : entries) {
    if (!IsValidUtf8(key)) throw ArgumentError("preference key is not UTF-8");
    json v;
    if (auto* s = std::get_if<std::string>(&value)) {
      // Texts that are not UTF-8 cannot be JSON strings; keep their bytes exactly.
      if (IsValidUtf8(*s)) v["string"] = *s;
      else v["bytes"] = ToBase64(*s);
    } else if (auto* i = std::get_if<std::int32_t>(&value)) {
      v["int"] = *i;
    } else {
      v["float"] = FloatToJson(std::get<float>(value));
    }
    values[key] = std::move(v);
  }
  // One check and one entry a line: a damaged byte that breaks the JSON costs only its own line
  // (see Salvage).
  std::string out = "{\n\t\"version\": ";
  out += std::to_string(kFormatVersion);
  out += ",\n\t\"checksum\": \"";
  out += Checksum(values);
  out += "\",\n\t";
  out += kChecksHeader;
  auto add = [&out](bool first, const std::string& key, const json& value) {
    out += first ? "\n\t\t" : ",\n\t\t";
    out += json(key).dump();
    out += ": ";
    out += value.dump();
  };
  bool first = true;
  for (const auto& [key, v] : values.items()) add(std::exchange(first, false), key, EntryChecksum(key, v));
  out += "\n\t},\n\t";
  out += kEntriesHeader;
  first = true;
  for (const auto& [key, v] : values.items()) add(std::exchange(first, false), key, v);
  out += "\n\t}\n}\n";
  return out;
}

// A file whose JSON is broken, read a line at a time as Serialize writes it: each entry line
// that still reads and matches its check line loads. Nothing when it is not that layout.
std::optional<PrefsFile::Contents> PrefsFile::Salvage(std::string_view text) {
  enum class Section : std::uint8_t { None, Checks, Entries };
  Section section = Section::None;
  bool sawEntries = false;
  std::map<std::string, std::string, std::less<>> checks;
  std::vector<std::pair<std::string, json>> values;
  Contents out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(start, end - start);
    start = end + 1;
    while (!row.empty() && (row.front() == '\t' || row.front() == ' ')) row.remove_prefix(1);
    while (!row.empty() && (row.back() == '\r' || row.back() == ' ')) row.remove_suffix(1);
    if (row == kChecksHeader) {
      section = Section::Checks;
      continue;
    }
    if (row == kEntriesHeader) {
      section = Section::Entries;
      sawEntries = true;
      continue;
    }
    if (section == Section::None) continue;
    if (row == "}" || row == "},") {
      section = Section::None;
      continue;
    }
    if (!row.empty() && row.back() == ',') row.remove_suffix(1);
    json member = json::parse("{" + std::string(row) + "}", nullptr, /*allow_exceptions=*/false);
    if (member.is_discarded() || !member.is_object() || member.size() != 1) {
      ++out.unreadableLines;
      continue;
    }
    auto it = member.begin();
    if (section == Section::Checks && it.value().is_string()) checks[it.key()] = it.value().get<std::string>();
    else if (section == Section::Entries) values.emplace_back(it.key(), it.value());
    else ++out.unreadableLines;
  }
  if (!sawEntries) return std::nullopt;
  out.unreadableLines = std::max<std::size_t>(out.unreadableLines, 1);  // the JSON broke somewhere
  out.problem = "not JSON; read entry by entry, " + std::to_string(out.unreadableLines) + " line(s) unreadable";
  // A damaged line may carry another entry's key: a line that matches its check wins its key.
  PrefsEntries entries;
  std::set<std::string, std::less<>> sound;
  for (auto& [key, v] : values) {
    const auto check = checks.find(key);
    if (check == checks.end() || check->second != EntryChecksum(key, v)) continue;
    if (auto value = ValueFromJson(v)) {
      entries.insert_or_assign(key, std::move(*value));
      sound.insert(key);
    }
  }
  for (auto& [key, v] : values) {
    if (sound.contains(key)) continue;
    auto value = ValueFromJson(v);
    if (!value) {
      out.badKeys.push_back(key);
      continue;
    }
    out.damagedKeys.push_back(key);
    entries.emplace(key, std::move(*value));
  }
  out.entries = std::move(entries);
  return out;
}

PrefsFile::Contents PrefsFile::Read(std::string_view text) {
  Contents out;
  auto damaged = [&](std::string why) {
    out.problem = std::move(why);
    return out;
  };
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    if (auto salvaged = Salvage(text)) return std::move(*salvaged);
    return damaged("not JSON");
  }
  if (!doc.is_object()) return damaged("not a JSON object");
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer() || version->get<std::int64_t>() != kFormatVersion)
    return damaged("unknown format version");
  auto values = doc.find("entries");
  if (values == doc.end() || !values->is_object()) return damaged("no entries");
  // Each entry is checked on its own where the file has the entries' checksums. Without them
  // (files from before, or damage to that very member) the checksum of all the entries decides
  // for all of them; files from before any checksum have neither.
  const auto checks = doc.find("checks");
  const bool perEntry = checks != doc.end() && checks->is_object();
  if (auto checksum = doc.find("checksum"); !perEntry && checksum != doc.end()) {
    if (!checksum->is_string() || checksum->get_ref<const std::string&>() != Checksum(*values)) {
      out.damaged = true;
      out.problem = "checksum does not match: the file is damaged";
    }
  }
  PrefsEntries entries;
  for (const auto& [key, v] : values->items()) {
    auto value = ValueFromJson(v);
    if (!value) {
      out.badKeys.push_back(key);
      if (out.problem.empty()) out.problem = "bad value under \"" + key + "\"";
      continue;
    }
    if (perEntry) {
      const auto check = checks->find(key);
      if (check == checks->end() || !check->is_string() ||
          check->get_ref<const std::string&>() != EntryChecksum(key, v)) {
        out.damagedKeys.push_back(key);
        if (out.problem.empty()) out.problem = "checksum of \"" + key + "\" does not match: the entry is damaged";
      }
    }
    entries.emplace(key, std::move(*value));
  }
  out.entries = std::move(entries);
  return out;
}

std::optional<PrefsEntries> PrefsFile::Parse(std::string_view text, std::string* error) {
  Contents contents = Read(text);
  if (!contents.entries || !contents.badKeys.empty() || !contents.damagedKeys.empty() || contents.damaged ||
      contents.unreadableLines > 0) {
    if (error) *error = std::move(contents.problem);
    return std::nullopt;
  }
  return std::move(contents.entries);
}

}  // namespace engine::prefs
