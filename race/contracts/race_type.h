#pragma once
#include <cstdint>
#include <string>

#include "core/level/race_type.h"

namespace race::contracts {

// The game's one race type and its names, as the race reads them.
using core::level::RaceType;
using core::level::RaceTypeName;

// 0 means not evaluated yet. No mode produces Tie.
enum class RaceOutcome : std::int32_t { None = 0, Win = 1, Lose = 2, Tie = 3 };

[[nodiscard]] std::string RaceOutcomeName(RaceOutcome outcome);

}  // namespace race::contracts
