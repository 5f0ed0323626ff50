#include "engine/prefs/prefs_file.h"


#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sodium.h>

#include <chrono>
#include <stdexcept>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/prefs/atomic_file.h"
#include "engine/prefs/base64.h"
#include "engine/prefs/utf8.h"

namespace engine::prefs {
namespace {

using nlohmann::json;

// The checksum beside the entries came later without a new version: earlier builds of the game
// ignore it and still read the file, and files without it (from before) still load here.
constexpr int kFormatVersion = 1;

// A temporary this old belongs to no save still running.
constexpr std::chrono::seconds kStaleTemporaryAge{600};

// BLAKE2b of the entries in their canonical form (what parsing and dumping them again gives), so
// whitespace does not matter but any change of a key, a kind or a value does.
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
  if (read.status == FileRead::Status::Missing) return;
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
  if (contents.damaged && !valuesAuthenticated) contents.entries.reset();
  if (contents.entries && contents.badKeys.empty() && !contents.damaged) {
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
      Debug::LogError(prefix + " is unreadable (" + contents.problem + ") and could not be kept aside (" +
                      copyError + "); saving is off for this run");
    }
    return;
  }

  if (contents.damaged) {
    _entries = std::move(*contents.entries);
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

  std::string keys;
  for (const auto& k : contents.badKeys) keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
  _entries = std::move(*contents.entries);
  if (_keptAside) {
    Debug::LogError(prefix + " has unreadable entries " + keys + " (" + contents.problem + "); kept a copy as " +
                    _keptAside->string() + "; the other " + std::to_string(_entries.size()) + " entries loaded");
  } else {
    _saveBlocked = true;
    _blockedReason = "it holds unreadable entries that could not be kept aside";
    Debug::LogError(prefix + " has unreadable entries " + keys + " (" + contents.problem +
                    ") and could not be kept aside (" + copyError + "); saving is off for this run");
  }
}

const PrefsValue* PrefsFile::Find(std::string_view key) const {
  auto it = _entries.find(key);
  return it == _entries.end() ? nullptr : &it->second;
}

void PrefsFile::Set(std::string_view key, PrefsValue value) {
  if (!IsValidUtf8(key)) throw ArgumentError("preference key is not UTF-8");
  auto it = _entries.find(key);
  if (it == _entries.end())
    _entries.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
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
    Debug::LogError("[" + _logName + "] Not saving " + _path.string() + ": " + _blockedReason);
    return false;
  }
  std::error_code ec;
  if (_path.has_parent_path()) std::filesystem::create_directories(_path.parent_path(), ec);
  std::string error;
  if (!WriteFileAtomically(_path, Serialize(_entries), &error)) {
    Debug::LogError("[" + _logName + "] Save failed: " + error);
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
      if (IsValidUtf8(*s))
        v["string"] = *s;
      else
        v["bytes"] = ToBase64(*s);
    } else if (auto* i = std::get_if<std::int32_t>(&value)) {
      v["int"] = *i;
    } else {
      v["float"] = FloatToJson(std::get<float>(value));
    }
    values[key] = std::move(v);
  }
  json doc = json::object();
  doc["version"] = kFormatVersion;
  doc["checksum"] = Checksum(values);
  doc["entries"] = std::move(values);
  return doc.dump(1, '\t') + "\n";
}

PrefsFile::Contents PrefsFile::Read(std::string_view text) {
  Contents out;
  auto damaged = [&](std::string why) {
    out.problem = std::move(why);
    return out;
  };
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return damaged("not JSON");
  if (!doc.is_object()) return damaged("not a JSON object");
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer() || version->get<std::int64_t>() != kFormatVersion)
    return damaged("unknown format version");
  auto values = doc.find("entries");
  if (values == doc.end() || !values->is_object()) return damaged("no entries");
  // Files from before the checksum have none; a checksum present is always checked.
  if (auto checksum = doc.find("checksum"); checksum != doc.end()) {
    if (!checksum->is_string() || checksum->get_ref<const std::string&>() != Checksum(*values)) {
      out.damaged = true;
      out.problem = "checksum does not match: the file is damaged";
    }
  }
  PrefsEntries entries;
  for (const auto& [key, v] : values->items()) {
    if (auto value = ValueFromJson(v)) {
      entries.emplace(key, std::move(*value));
    } else {
      out.badKeys.push_back(key);
      if (out.problem.empty()) out.problem = "bad value under \"" + key + "\"";
    }
  }
  out.entries = std::move(entries);
  return out;
}

std::optional<PrefsEntries> PrefsFile::Parse(std::string_view text, std::string* error) {
  Contents contents = Read(text);
  if (!contents.entries || !contents.badKeys.empty() || contents.damaged) {
    if (error) *error = std::move(contents.problem);
    return std::nullopt;
  }
  return std::move(contents.entries);
}

}  // namespace engine::prefs
