#pragma once
#include <functional>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace app::racerun {

// The longest a headless race may take: twenty minutes of game time.
inline constexpr int kMaxRaceFrames = 20 * 60 * 60;

// Prints every level id with its race kind; 0, or 1 when no level could be loaded.
int RunRaceList(engine::World& world);

// What a headless race run is asked for besides its level.
struct HeadlessRaceRunOptions {
  bool withTraffic = true;
  // Ends the run after this many frames from the level's load, the race ended or not.
  std::optional<long long> frames;
  // After the last frame (before the race is left), the picture as a PNG; empty: none.
  std::string screenshot;
};

// Plays the level's race headless with a scripted driver, printing each race state and a
// closing summary line (a race cut short by the frames first prints where it stood). 2 for an
// unknown level id, 1 when the race could not be played or the picture not saved.
int RunHeadlessRace(engine::World& world, const std::string& levelId, const HeadlessRaceRunOptions& options = {});

// Loads the level's race as the headless run does, for the player to drive with the keyboard;
// `frame` runs one frame of the window and says whether to go on. 2 for an unknown level id, 1
// when the level could not be loaded, else what the last frame returned as the exit code.
int RunRaceInWindow(const std::string& levelId, bool withTraffic, const std::function<bool(int& exitCode)>& frame);

}  // namespace app::racerun
