/*
 * Converts control schemes to text and back by walking two arrays in step. Entry i of kNames
 * belongs to entry i of kAllControllerTypes, so both must keep the same order. The numbers have
 * gaps, so a value is searched for and not used as an index.
 */
#include "vehicle/inputtypes/controller_type.h"

#include <charconv>

namespace vehicle::inputtypes {

namespace {
constexpr std::array<std::string_view, 10> kNames{"ManualArrows",  "AutoGasArrows", "AutoGasArrows2", "AutoGasGyro2",
                                                  "ManualGyro2",   "SliderArrows",  "SliderGyro",     "ManualSwerve",
                                                  "AutoGasSwerve", "AutoGasArrows3"};
}

std::string ToString(ControllerType type) {
  for (std::size_t i = 0; i < kAllControllerTypes.size(); ++i)
    if (kAllControllerTypes[i] == type) return std::string(kNames[i]);
  return std::to_string(static_cast<std::int32_t>(type));
}

bool IsDefined(ControllerType type) {
  for (ControllerType t : kAllControllerTypes)
    if (t == type) return true;
  return false;
}

std::optional<ControllerType> ParseControllerType(std::string_view text) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == text) return kAllControllerTypes[i];
  std::int32_t number = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number);
  // The whole text must be the number: "5" gives AutoGasGyro2, while "5x", "+5" and a number too
  // large for 32 bits give none.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  const auto type = static_cast<ControllerType>(number);
  // "4" parses but names no scheme, so it gives none.
  return IsDefined(type) ? std::optional(type) : std::nullopt;
}

}  // namespace vehicle::inputtypes
