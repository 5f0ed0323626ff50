/*
 * Registers the level, countdown and race mode screens and the vehicle speed panel in one call.
 * Run it before instantiating prefabs that contain them, as the result golden test does in SetUp.
 */
#include "ui/hud/types.h"

#include "engine/serialization/type_registry.h"
#include "ui/hud/countdown_screen.h"
#include "ui/hud/level_screen.h"
#include "ui/hud/race_screens.h"

namespace ui::hud {

void RegisterHudTypes() {
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<LevelScreen, LevelVehicleSpeedPanel, RaceCountdownScreen, BeatTheTimeRaceScreen,
                   CatchAndBreakRaceScreen, CheckpointChaseRaceScreen, ClassicAIRaceScreen, FreeDriveRaceScreen,
                   KnockoutRaceScreen, PaceKeeperRaceScreen, RiskItAllRaceScreen, TimeScoreRaceScreen>();
}

}  // namespace ui::hud
