/*
 * Turns quality levels into names and reads them back. ToString holds the only spellings; the
 * exact parser and the JSON reader both compare against its results. The JSON reader also takes
 * numbers, ignores case and throws on bad input, where the parser returns nothing.
 */
#include "services/contracts/quality_level.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace services::contracts {

std::string_view ToString(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low: return "Low";
    case QualityLevel::Medium: return "Medium";
    case QualityLevel::High: return "High";
    case QualityLevel::Ultra: return "Ultra";
  }
  return "Unknown";
}

std::optional<QualityLevel> ParseQualityLevel(std::string_view name) {
  for (auto level : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High, QualityLevel::Ultra})
    if (ToString(level) == name) return level;
  return std::nullopt;
}

}  // namespace services::contracts

namespace engine::serialization {

void JsonTraits<services::contracts::QualityLevel>::Read(const Json& j, services::contracts::QualityLevel& v) {
  using services::contracts::QualityLevel;
  if (j.is_number_integer()) {
    const auto n = j.get<std::int64_t>();
    // Checked before the cast, which would take any number: 3 becomes Ultra, while 4 or -1 throws
    // and leaves v as it was.
    if (n < 0 || n > 3) throw SerializationError("quality level out of range");
    v = static_cast<QualityLevel>(n);
    return;
  }
  if (!j.is_string()) ThrowKind("a quality level name", j);
  std::string name = j.get<std::string>();
  for (auto level : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High, QualityLevel::Ultra}) {
    const auto want = services::contracts::ToString(level);
    // The sizes are compared first because std::equal reads as many characters from want as name
    // has.
    if (name.size() == want.size() && std::equal(name.begin(), name.end(), want.begin(),
                                                 [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
      v = level;
      return;
    }
  }
  throw SerializationError("unknown quality level '" + name.substr(0, 40) + "'");
}

}  // namespace engine::serialization
