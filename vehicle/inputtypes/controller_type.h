#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vehicle::inputtypes {

// The player's control scheme: a throttle style and a steering style. Stored by number; 1, 4
// and 6 do not exist.
enum class ControllerType : std::int32_t {
  ManualArrows = 0,
  AutoGasArrows = 2,
  AutoGasArrows2 = 3,
  AutoGasGyro2 = 5,
  ManualGyro2 = 7,
  SliderArrows = 8,
  SliderGyro = 9,
  ManualSwerve = 10,
  AutoGasSwerve = 11,
  AutoGasArrows3 = 12,
};

// Every scheme, in declaration order.
inline constexpr std::array<ControllerType, 10> kAllControllerTypes{
    ControllerType::ManualArrows,  ControllerType::AutoGasArrows, ControllerType::AutoGasArrows2,
    ControllerType::AutoGasGyro2,  ControllerType::ManualGyro2,   ControllerType::SliderArrows,
    ControllerType::SliderGyro,    ControllerType::ManualSwerve,  ControllerType::AutoGasSwerve,
    ControllerType::AutoGasArrows3};

// The scheme's name ("AutoGasSwerve"); the number as text for a value that names none.
std::string ToString(ControllerType type);
// Whether the value is one of the schemes.
bool IsDefined(ControllerType type);
// A scheme by its name (case-sensitive) or by its decimal number; none when it names no scheme.
std::optional<ControllerType> ParseControllerType(std::string_view text);

}  // namespace vehicle::inputtypes
