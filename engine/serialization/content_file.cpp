/*
 * Vets relative content names and loads content files as text or JSON. Failures travel upward as
 * false plus an optional reason: the JSON reader passes on the text reader's reason or builds its
 * own, and the logging loader turns either into one error line and an empty result. The name check
 * stands apart, since no reader here calls it.
 */
#include "engine/serialization/content_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine::serialization {

bool IsSafeRelativePath(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.find('\0') != std::string_view::npos) return false;
  for (const auto& part : std::filesystem::path(std::string(name)))
    if (part == "..") return false;
  // A Windows-style "..\" hides from the path split above.
  std::string_view rest = name;
  // Cuts at both separators, so a\..\b is refused at its second part, while a..b passes because
  // only a whole part counts.
  while (!rest.empty()) {
    const std::size_t cut = rest.find_first_of("/\\");
    if (rest.substr(0, cut) == "..") return false;
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return true;
}

bool ReadTextFile(const std::string& path, std::string& out, std::string* error) {
  // Binary mode hands over the bytes as stored, without line-ending translation on Windows.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open '" + path + "'";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  out = std::move(ss).str();
  return true;
}

bool ReadJsonFile(const std::string& path, Json& out, std::string* error) {
  std::string text;
  if (!ReadTextFile(path, text, error)) return false;
  std::string why;
  if (!TryParse(text, out, &why)) {
    if (error) *error = "'" + path + "' is not valid JSON: " + why;
    return false;
  }
  return true;
}

std::optional<Json> LoadJsonFile(const std::string& path, std::string_view tag) {
  Json json;
  std::string error;
  if (!ReadJsonFile(path, json, &error)) {
    Debug::LogError(LogTag{tag}, error);
    return std::nullopt;
  }
  return json;
}

}  // namespace engine::serialization
