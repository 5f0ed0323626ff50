#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/serialization/json.h"
#include "services/contracts/quality_level.h"

namespace services::quality {

using contracts::QualityLevel;

// Which device identifier a list entry is matched against; tried in this order.
enum class CompareBy : std::int32_t { ChipsetInfo = 0, GPUModel = 1, DeviceModel = 2 };
[[nodiscard]] std::string_view ToString(CompareBy kind);

// The list of known devices and the level each gets.
struct DynamicQualityData {
  struct Entry {
    std::string description;
    QualityLevel qualityLevel = QualityLevel::Medium;
    CompareBy compareBy = CompareBy::GPUModel;
    std::string modelName;
    // Not stored: the comparable form of modelName, and whether the entry can never match.
    std::string ComparableName;
    bool IsEmpty = true;

    template <class V>
    void VisitFields(V& v) {
      v("description", description);
      v("qualityLevel", qualityLevel);
      v("compareBy", compareBy);
      v("modelName", modelName);
    }
  };
  std::vector<Entry> entries;

  template <class V>
  void VisitFields(V& v) {
    v("entries", entries);
  }
};

}  // namespace services::quality

namespace engine::serialization {

// By name ("GPUModel"), any case, or by number.
template <>
struct JsonTraits<services::quality::CompareBy> {
  static void Write(Json& j, const services::quality::CompareBy& v) { j = std::string(services::quality::ToString(v)); }
  static void Read(const Json& j, services::quality::CompareBy& v);
};

}  // namespace engine::serialization
