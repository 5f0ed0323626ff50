#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/serialization/json.h"

namespace engine::serialization {

// The one rule for a name that is joined to a content folder: not empty, not absolute, and no
// ".." part, so whatever a catalog or a caller names stays inside that folder.
[[nodiscard]] bool IsSafeRelativePath(std::string_view name);

// Reads a whole file. False with a reason naming the file when it cannot be opened.
bool ReadTextFile(const std::string& path, std::string& out, std::string* error = nullptr);

// Reads a content file as JSON. False with a reason naming the file when it is missing or not JSON.
bool ReadJsonFile(const std::string& path, Json& out, std::string* error = nullptr);

// The same for callers that only log: the failure goes to the error log as "[tag] <reason>" and
// the result is none.
[[nodiscard]] std::optional<Json> LoadJsonFile(const std::string& path, std::string_view tag);

}  // namespace engine::serialization
