/*
 * Converts compare kinds to names and reads them back from JSON. Reader and writer share ToString,
 * so a written name reads back as the same kind.
 */
#include "services/quality/dynamic_quality_data.h"

#include <algorithm>
#include <cctype>

namespace services::quality {

std::string_view ToString(CompareBy kind) {
  switch (kind) {
    case CompareBy::ChipsetInfo: return "ChipsetInfo";
    case CompareBy::GPUModel: return "GPUModel";
    case CompareBy::DeviceModel: return "DeviceModel";
  }
  return "Unknown";
}

}  // namespace services::quality

namespace engine::serialization {

void JsonTraits<services::quality::CompareBy>::Read(const Json& j, services::quality::CompareBy& v) {
  using services::quality::CompareBy;
  if (j.is_number_integer()) {
    const auto n = j.get<std::int64_t>();
    // Checked before the cast, which would accept any number: 2 becomes DeviceModel, 3 throws.
    if (n < 0 || n > 2) throw SerializationError("compare kind out of range");
    v = static_cast<CompareBy>(n);
    return;
  }
  if (!j.is_string()) ThrowKind("a compare kind name", j);
  const std::string name = j.get<std::string>();
  for (auto kind : {CompareBy::ChipsetInfo, CompareBy::GPUModel, CompareBy::DeviceModel}) {
    const auto want = services::quality::ToString(kind);
    // The sizes are compared first because this form of std::equal walks want for as many
    // characters as name has, and a longer name would run past its end.
    if (name.size() == want.size() && std::equal(name.begin(), name.end(), want.begin(),
                                                 [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
      v = kind;
      return;
    }
  }
  throw SerializationError("unknown compare kind '" + name.substr(0, 40) + "'");
}

}  // namespace engine::serialization
