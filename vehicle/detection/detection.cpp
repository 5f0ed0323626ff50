/*
 * Builds the log text for a kind by testing its value against a table of single bits and joining
 * the matching names in table order.
 */
#include "vehicle/detection/detection.h"

#include <array>
#include <utility>

namespace vehicle::detection {

std::string DetectableTypeName(VehicleDetectableType type) {
  static constexpr std::array<std::pair<std::int32_t, const char*>, 15> kNames{{
      {1, "Vehicle"},
      {2, "TrafficVehicle"},
      {4, "Bit4"},
      {8, "Bit8"},
      {16, "Bit16"},
      {32, "Bit32"},
      {64, "Bit64"},
      {128, "Bit128"},
      {256, "Bit256"},
      {512, "Bit512"},
      {1024, "Bit1024"},
      {2048, "Bit2048"},
      {4096, "Bit4096"},
      {8192, "Bit8192"},
      {16384, "Bit16364"},
  }};
  const auto value = static_cast<std::int32_t>(type);
  // Zero matches no bit, so the loop would return an empty string.
  if (type == VehicleDetectableType::None) return "None";
  if (type == VehicleDetectableType::All) return "All";
  std::string names;
  std::int32_t named = 0;
  for (const auto& [bit, name] : kNames) {
    if ((value & bit) == 0) continue;
    if (!names.empty()) names += ", ";
    names += name;
    // Collects the bits that got a name: 3 gives 1 | 2 = 3, so the list is complete, while 1 << 20
    // leaves 0.
    named |= bit;
  }
  // A bit without a name: the number says more than a partial list.
  if (named != value) return std::to_string(value);
  return names;
}

}  // namespace vehicle::detection
