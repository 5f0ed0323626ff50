#pragma once
#include <cstdint>
#include <string>

namespace core::level {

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

// How a level was started; 0 before its first load.
enum class LevelStartType : std::int32_t {
  Main = 1,
  RestartDuringRace = 2,
  RestartAfterFail = 3,
  NextLevel = 4,
  Debug = 5
};

// The value's name as analytics and the run's summary print it ("TimeScore"); "Unknown" for a
// number no level should hold.
[[nodiscard]] std::string RaceTypeName(RaceType type);
// "Main", "RestartDuringRace", ...; the number for a value no start has.
[[nodiscard]] std::string StartTypeName(LevelStartType type);

}  // namespace core::level
