/*
 * Turns the two level enums into text, with one switch each. Neither switch has a default, so the
 * code after it handles numbers outside the enum.
 */
#include "core/level/race_type.h"

namespace core::level {

std::string RaceTypeName(RaceType type) {
  switch (type) {
    case RaceType::None: return "None";
    case RaceType::BeatTheClock: return "BeatTheClock";
    case RaceType::CatchAndBreak: return "CatchAndBreak";
    case RaceType::CheckpointChase: return "CheckpointChase";
    case RaceType::RiskItAll: return "RiskItAll";
    case RaceType::PaceKeeper: return "PaceKeeper";
    case RaceType::ClassicRace: return "ClassicRace";
    case RaceType::KnockOut: return "KnockOut";
    case RaceType::FreeDrive: return "FreeDrive";
    case RaceType::TimeScore: return "TimeScore";
  }
  // Reached by a number without an enumerator, such as 10.
  return "Unknown";
}

std::string StartTypeName(LevelStartType type) {
  switch (type) {
    case LevelStartType::Main: return "Main";
    case LevelStartType::RestartDuringRace: return "RestartDuringRace";
    case LevelStartType::RestartAfterFail: return "RestartAfterFail";
    case LevelStartType::NextLevel: return "NextLevel";
    case LevelStartType::Debug: return "Debug";
  }
  // A new start context holds 0, which has no enumerator, so it prints as "0" until a start type
  // is set.
  return std::to_string(static_cast<int>(type));
}

}  // namespace core::level
