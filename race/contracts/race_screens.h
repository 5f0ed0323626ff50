#pragma once
#include <cstdint>

#include "race/contracts/race_type.h"

namespace race::contracts {

// The screens the race shows and hides through the navigator.
enum class RaceScreen : std::int32_t {
  RaceLoadingScreen,
  LevelScreen,
  LevelPauseScreen,
  PreFailScreen,
  RaceCountdownScreen,
  RaceVictoryScreen,
  RaceDefeatScreen,
  // race-mode HUD screens, one per rule book
  FreeDriveScreen,
  BeatTheClockScreen,
  CatchAndBreakScreen,
  CheckpointChaseScreen,
  RiskItAllScreen,
  PaceKeeperScreen,
  ClassicRaceScreen,
  KnockOutScreen,
  TimeScoreScreen,
};

// The race-mode screen of every race type (None plays as free drive).
[[nodiscard]] RaceScreen ResultScreenFor(RaceType type);

enum class RacePopup : std::int32_t { ObjectivePopup = 7 };

}  // namespace race::contracts
