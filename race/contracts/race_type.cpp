/*
 * Turns a race outcome into text, with "None" also answering a number outside the enum.
 */
#include "race/contracts/race_type.h"

namespace race::contracts {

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
