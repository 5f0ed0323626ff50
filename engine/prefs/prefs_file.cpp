#include "engine/prefs/prefs_file.h"


#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/prefs/atomic_file.h"
#include "engine/prefs/base64.h"
#include "engine/prefs/utf8.h"

namespace engine::prefs {
namespace {

using nlohmann::json;

constexpr int kFormatVersion = 1;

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

PrefsFile::PrefsFile(std::filesystem::path path, std::string logName)
    : _path(std::move(path)), _logName(std::move(logName)) {
  FileRead read = ReadWholeFile(_path);
  if (read.status == FileRead::Status::Missing) return;

  std::string problem;
  if (read.status == FileRead::Status::Ok) {
    if (auto entries = Parse(read.bytes, &problem)) {
      _entries = std::move(*entries);
      return;
    }
  } else {
    problem = read.error;
  }

  // Never overwrite what we could not read: the player's progress may still be recoverable.
  std::string moveError;
  _keptAside = KeepAside(_path, ".corrupt", &moveError);
  if (_keptAside) {
    Debug::LogError("[" + _logName + "] Store file " + _path.string() + " is unreadable (" + problem +
                    "); kept it as " + _keptAside->string() + " and started empty");
  } else {
    _saveBlocked = true;
    Debug::LogError("[" + _logName + "] Store file " + _path.string() + " is unreadable (" + problem +
                    ") and could not be kept aside (" + moveError + "); saving is off for this run");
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
    Debug::LogError("[" + _logName + "] Not saving " + _path.string() +
                    ": it holds an unreadable earlier store that could not be kept aside");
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

std::filesystem::path PrefsFile::TemporaryPath() const { return TemporaryPathFor(_path); }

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
  doc["entries"] = std::move(values);
  return doc.dump(1, '\t') + "\n";
}

std::optional<PrefsEntries> PrefsFile::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<PrefsEntries> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return fail("not JSON");
  if (!doc.is_object()) return fail("not a JSON object");
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer() || version->get<std::int64_t>() != kFormatVersion)
    return fail("unknown format version");
  auto values = doc.find("entries");
  if (values == doc.end() || !values->is_object()) return fail("no entries");
  PrefsEntries entries;
  for (const auto& [key, v] : values->items()) {
    auto value = ValueFromJson(v);
    if (!value) return fail("bad value under \"" + key + "\"");
    entries.emplace(key, std::move(*value));
  }
  return entries;
}

}  // namespace engine::prefs
