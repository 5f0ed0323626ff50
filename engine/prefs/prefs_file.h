#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine::prefs {

// One stored value: a text, a 32-bit integer or a 32-bit float.
using PrefsValue = std::variant<std::string, std::int32_t, float>;
using PrefsEntries = std::map<std::string, PrefsValue, std::less<>>;

// The file behind a preferences store: read once when opened, changed in memory, written whole
// on Save. Not thread-safe; the stores lock around it.
class PrefsFile {
 public:
  // Opens (reads) the file. A file that cannot be read or parsed is moved aside with the suffix
  // ".corrupt" and logged under `logName`; the store then starts empty.
  PrefsFile(std::filesystem::path path, std::string logName);

  [[nodiscard]] const PrefsValue* Find(std::string_view key) const;
  void Set(std::string_view key, PrefsValue value);
  bool Erase(std::string_view key);
  void Clear();
  [[nodiscard]] const PrefsEntries& Entries() const { return _entries; }

  // Writes the whole store if it changed since the last write. False (and logged) when the
  // write failed; the changes stay in memory for the next try.
  bool Save();

  [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
  [[nodiscard]] std::filesystem::path TemporaryPath() const;
  // Where the unreadable file found at open went, if there was one.
  [[nodiscard]] const std::optional<std::filesystem::path>& KeptAsidePath() const { return _keptAside; }

  // The file's text form, exposed for tests and the fuzz target.
  [[nodiscard]] static std::string Serialize(const PrefsEntries& entries);
  // Reads a file's text; nothing (with `error` set) when it is not a store file.
  [[nodiscard]] static std::optional<PrefsEntries> Parse(std::string_view text, std::string* error);

 private:
  std::filesystem::path _path;
  std::string _logName;
  PrefsEntries _entries;
  std::optional<std::filesystem::path> _keptAside;
  bool _dirty = false;
  // Set when an unreadable file could not be moved aside: saving would destroy it.
  bool _saveBlocked = false;
};

}  // namespace engine::prefs
