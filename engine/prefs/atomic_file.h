#pragma once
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

// The temporary a save of `target` writes before it takes the target's place.
[[nodiscard]] std::filesystem::path TemporaryPathFor(const std::filesystem::path& target);

// Replaces `target` by `bytes` so that a crash or power loss leaves either the old file or the
// new one, never a torn one: write a temporary, fsync it, rename it over the target, fsync the
// folder. The file is created readable by the user only. On failure the target is untouched,
// the temporary removed and `error` says why.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                       std::string* error);

// Moves a bad file out of the way under `<name><suffix>` (then `<name><suffix>.1`, `.2`, ... so an
// earlier backup is never replaced). Returns the new path, or nothing with `error` set.
[[nodiscard]] std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path,
                                                             std::string_view suffix, std::string* error);

enum class CreateResult : std::uint8_t { Created, AlreadyExists, Failed };

// Creates `target` holding `bytes` (readable by the user only) unless it exists; the file appears
// complete or not at all, and an existing file is never replaced.
[[nodiscard]] CreateResult CreateFileExclusively(const std::filesystem::path& target, std::string_view bytes,
                                                 std::string* error);

}  // namespace engine::prefs
