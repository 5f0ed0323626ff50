#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::prefs {

// Result of reading a whole file: the bytes, or why not (a missing file is not an error).
struct FileRead {
  enum class Status : std::uint8_t { Ok, Missing, Failed };
  Status status = Status::Missing;
  std::string bytes;
  std::string error;  // set when Failed
};

[[nodiscard]] FileRead ReadWholeFile(const std::filesystem::path& path);

// The name of the n-th backup under `base`: `base`, then `base.1`, `base.2`, ...
[[nodiscard]] std::string BackupName(std::string_view base, int n);
// Whether `name` is one of `base`'s backup names.
[[nodiscard]] bool IsBackupName(std::string_view name, std::string_view base);
// Backups are numbered up to this; past it a backup is refused rather than replaced.
inline constexpr int kMaxBackups = 1000;

// The prefix of the temporaries a save of `target` writes (each save adds a unique ending, so
// two processes saving into one folder never share one).
[[nodiscard]] std::filesystem::path TemporaryPrefixFor(const std::filesystem::path& target);

// Replaces `target` by `bytes` so that a crash or power loss leaves either the old file or the
// new one, never a torn one: write a unique temporary, fsync it, rename it over the target,
// fsync the folder. The file is created readable by the user only. On failure the target is
// untouched, the temporary removed and `error` says why.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* error);

// Removes temporaries of `target` left by saves that died before their rename, if older than
// `minAge` (a younger one may belong to a save still running in another process).
void RemoveStaleTemporaries(const std::filesystem::path& target, std::chrono::seconds minAge);

// Moves a bad file (or a folder standing in a file's place) out of the way under `<name><suffix>`
// (then `<name><suffix>.1`, `.2`, ... so an earlier backup is never replaced). Returns the new
// path, or nothing with `error` set.
[[nodiscard]] std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path, std::string_view suffix,
                                                             std::string* error);

// Keeps `bytes` (what was read from `path`) under the first free backup name `<name><suffix>`,
// `.1`, ...; a backup already holding exactly these bytes is reused. The original stays where
// it is. Returns the backup's path, or nothing with `error` set.
[[nodiscard]] std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& path, std::string_view bytes,
                                                             std::string_view suffix, std::string* error);

enum class CreateResult : std::uint8_t { Created, AlreadyExists, Failed };

// Creates `target` holding `bytes` (readable by the user only) unless it exists; the file appears
// complete or not at all, and an existing file is never replaced, even by another process
// creating it at the same moment.
[[nodiscard]] CreateResult CreateFileExclusively(const std::filesystem::path& target, std::string_view bytes,
                                                 std::string* error);

// Holds an exclusive lock on a folder while alive (advisory, between the stores of every process
// that takes it); without the lock (say, an unusual file system) the holder goes on unlocked.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int _fd = -1;
};

}  // namespace engine::prefs
