#pragma once
#include <cstdint>
#include <string>

namespace race::contracts {

// Which rule book a level is raced with; the numbers are what level content stores.
enum class RaceType : std::int32_t {
  None = 0,
  BeatTheClock = 1,
  CatchAndBreak = 2,
  CheckpointChase = 3,
  RiskItAll = 4,
  PaceKeeper = 5,
  ClassicRace = 6,
  KnockOut = 7,
  FreeDrive = 8,
  TimeScore = 9,
};

// 0 means not evaluated yet. No mode produces Tie.
enum class RaceOutcome : std::int32_t { None = 0, Win = 1, Lose = 2, Tie = 3 };

// The value's name as analytics and the run's summary print it ("TimeScore"); "Unknown" for a
// number no level should hold.
[[nodiscard]] std::string RaceTypeName(RaceType type);
[[nodiscard]] std::string RaceOutcomeName(RaceOutcome outcome);

}  // namespace race::contracts
