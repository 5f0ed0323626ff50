#pragma once
#include <functional>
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

// Loads the level's race as the headless run does, for the player to drive with the keyboard;
// `frame` runs one frame of the window and says whether to go on. 2 for an unknown level id, 1
// when the level could not be loaded, else what the last frame returned as the exit code.
int RunRaceInWindow(const std::string& levelId, bool withTraffic, const std::function<bool(int& exitCode)>& frame);

}  // namespace app::racerun
