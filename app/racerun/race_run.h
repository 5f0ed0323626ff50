#pragma once
#include <string>

namespace engine {
class World;
}

namespace app::racerun {

// The longest a headless race may take: twenty minutes of game time.
inline constexpr int kMaxRaceFrames = 20 * 60 * 60;

// Prints every level id with its race kind; 0, or 1 when no level could be loaded.
int RunRaceList(engine::World& world);

// Plays the level's race headless with a scripted driver, printing each race state and a
// closing summary line. 2 for an unknown level id, 1 when the race could not be played.
int RunHeadlessRace(engine::World& world, const std::string& levelId, bool withTraffic = true);

}  // namespace app::racerun
