#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::prefs {

// One stored value: a text, a 32-bit integer or a 32-bit float.
using PrefsValue = std::variant<std::string, std::int32_t, float>;
using PrefsEntries = std::map<std::string, PrefsValue, std::less<>>;

// The stored value as a T; `fallback` when there is none or it holds another type.
template <class T>
T ValueOr(const PrefsValue* value, T fallback) {
  if (value)
    if (auto* held = std::get_if<T>(value)) return *held;
  return fallback;
}
template <class T>
T ValueOr(const std::optional<PrefsValue>& value, T fallback) {
  return ValueOr<T>(value ? &*value : nullptr, std::move(fallback));
}

// The file behind a preferences store: read once when opened, changed in memory, written whole
// on Save. Not thread-safe; the stores lock around it.
class PrefsFile {
 public:
  // Opens (reads) the file; problems are logged under `logName`:
  // - a file that cannot be opened or read (too many open files, EIO, EACCES) stays where it is
  //   and the store refuses to save this run, so a passing failure never costs progress;
  // - a folder where the file belongs is set aside as ".corrupt" (numbered) and the store starts
  //   empty; when it cannot be moved the store refuses to save;
  // - a file that is not a store file is copied aside as ".corrupt" (numbered) and the store
  //   starts empty; without the copy it refuses to save;
  // - entries that cannot be read or fail their own checksum are left out once the file is
  //   copied aside; the rest load. A file from before the entries' checksums that fails the
  //   checksum of all its entries loads none of them.
  // With `valuesAuthenticated` (each value carries its own check) entries failing a checksum
  // are kept, the file copied aside too: each value is then trusted or refused on its own.
  PrefsFile(std::filesystem::path path, std::string logName, bool valuesAuthenticated = false);

  [[nodiscard]] const PrefsValue* Find(std::string_view key) const;
  void Set(std::string_view key, PrefsValue value);
  bool Erase(std::string_view key);
  void Clear();
  [[nodiscard]] const PrefsEntries& Entries() const { return _entries; }

  // Writes the whole store if it changed since the last write. False (and logged) when the
  // write failed; the changes stay in memory for the next try.
  bool Save();

  [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
  // Where a copy of the damaged file found at open was kept, if there was one.
  [[nodiscard]] const std::optional<std::filesystem::path>& KeptAsidePath() const { return _keptAside; }
  // False when this run must not write the file (it could not be read, or kept aside).
  [[nodiscard]] bool CanSave() const { return !_saveBlocked; }
  // True when there was no file at open.
  [[nodiscard]] bool WasMissing() const { return _wasMissing; }

  // What a file's text holds.
  struct Contents {
    // Nothing when the file is not a store file.
    std::optional<PrefsEntries> entries;
    // The entries do not match the checksum of all of them (a file without the entries' own
    // checksums): which of them is damaged is not known.
    bool damaged = false;
    // Keys whose values could not be read (left out of `entries`).
    std::vector<std::string> badKeys;
    // Keys whose entries fail their own checksum (still in `entries`).
    std::vector<std::string> damagedKeys;
    // Lines of a file whose JSON is broken that could not be read: the entries on them are lost.
    std::size_t unreadableLines = 0;
    // Why the file or the entries could not be read.
    std::string problem;
  };

  // The file's text form (with checksums of its entries), exposed for tests and the fuzz target.
  [[nodiscard]] static std::string Serialize(const PrefsEntries& entries);
  // Reads a file's text. Files from before the checksum still load.
  [[nodiscard]] static Contents Read(std::string_view text);
  // Reads a file's text; nothing (with `error` set) when it is not a whole, sound store file.
  [[nodiscard]] static std::optional<PrefsEntries> Parse(std::string_view text, std::string* error);

 private:
  // Reads a file whose JSON is broken a line at a time, as Serialize lays it out.
  [[nodiscard]] static std::optional<Contents> Salvage(std::string_view text);

  std::filesystem::path _path;
  std::string _logName;
  PrefsEntries _entries;
  std::optional<std::filesystem::path> _keptAside;
  bool _wasMissing = false;
  bool _dirty = false;
  // Set when the file could not be read, or its copy not kept: saving would destroy it.
  bool _saveBlocked = false;
  std::string _blockedReason;
};

}  // namespace engine::prefs
