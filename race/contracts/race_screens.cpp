/*
 * Picks the race-mode screen for a race type with one switch, falling back to free drive.
 */
#include "race/contracts/race_screens.h"

namespace race::contracts {

RaceScreen ResultScreenFor(RaceType type) {
  switch (type) {
    case RaceType::BeatTheClock: return RaceScreen::BeatTheClockScreen;
    case RaceType::CatchAndBreak: return RaceScreen::CatchAndBreakScreen;
    case RaceType::CheckpointChase: return RaceScreen::CheckpointChaseScreen;
    case RaceType::RiskItAll: return RaceScreen::RiskItAllScreen;
    case RaceType::PaceKeeper: return RaceScreen::PaceKeeperScreen;
    case RaceType::ClassicRace: return RaceScreen::ClassicRaceScreen;
    case RaceType::KnockOut: return RaceScreen::KnockOutScreen;
    case RaceType::TimeScore: return RaceScreen::TimeScoreScreen;
    // These leave the switch for the shared return, as would a value outside the enum. With no
    // default label, compilers can warn about an unlisted race type.
    case RaceType::None:
    case RaceType::FreeDrive: break;
  }
  return RaceScreen::FreeDriveScreen;
}

}  // namespace race::contracts
