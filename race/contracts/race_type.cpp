#include "race/contracts/race_type.h"

namespace race::contracts {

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
  return "Unknown";
}

std::string RaceOutcomeName(RaceOutcome outcome) {
  switch (outcome) {
    case RaceOutcome::None: return "None";
    case RaceOutcome::Win: return "Win";
    case RaceOutcome::Lose: return "Lose";
    case RaceOutcome::Tie: return "Tie";
  }
  return "None";
}

}  // namespace race::contracts
