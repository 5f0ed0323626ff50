#pragma once
#include <memory>
#include <optional>
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/tasks/task.h"
#include "race/contracts/race_records.h"
#include "race/contracts/race_type.h"

namespace engine {
class World;
}
namespace traffic::roads {
class RoadData;
}

namespace app::racerun {

struct RaceLevelEntry;

// How one headless race ended.
struct HeadlessRaceResult {
  race::contracts::RaceType raceType = race::contracts::RaceType::None;
  race::contracts::RaceResultData result;
  float drivingSeconds = 0;  // game time from the release at the start to the end state
  bool finished = false;     // the race reached its end state within the frame budget
  // The run ended it before its end (--frames): the result is where it stood, nothing granted.
  bool cutShort = false;
  std::string state;     // the race state it was cut short in; empty while the level still loaded
  long long frames = 0;  // from the level's load
  // What the race's traffic did; none when the race ran without traffic.
  struct Traffic {
    int spawned = 0;
    int despawned = 0;
    int overtaken = 0;
  };
  std::optional<Traffic> traffic;
  // What the scripted player's claim of the reward bonus came to ("bonus: claimed 3X, 900
  // coins", not claimed or not offered); empty without the scripted player or an end.
  std::string bonus;
};

// One race of a level played by the scripted driver, loaded as the game loads a level: the
// game's services, the game scene, a Debug start of the level through the main game state
// machine, whose level scope makes and starts the race; the driver takes the player's car from
// the race. Each race state entered goes to the state callback.
class HeadlessRace {
 public:
  // With traffic the level's traffic spawner fills the roads and the driver keeps clear of it.
  explicit HeadlessRace(const RaceLevelEntry& level, bool withTraffic = false);
  ~HeadlessRace();
  HeadlessRace(const HeadlessRace&) = delete;
  HeadlessRace& operator=(const HeadlessRace&) = delete;

  // Told the name of every race state entered, from the load state on; set before LoadAndStart.
  std::function<void(const std::string&)> onStateEntered;
  // The scripted driver takes the player's car; off, the player's own controls drive it (a
  // window's keyboard). Set before LoadAndStart.
  bool scriptedDriver = true;
  // Loads the map and the roads and starts the race; false (logged) when the level cannot be
  // played.
  engine::Task<bool> LoadAndStart();
  // True once the race has reached its end state and its result is evaluated.
  [[nodiscard]] bool IsOver() const;
  // The race state name, or empty before the race runs.
  [[nodiscard]] std::string CurrentState() const;
  // Frames since the level's load began; none before it.
  [[nodiscard]] std::optional<long long> RaceFrames() const;
  // Quits the race (unload) and gives what happened. A race that has not ended is cut short:
  // where it stood is read first, then it is left as the pause screen's leave button leaves it.
  engine::Task<HeadlessRaceResult> Finish();
  // The player's car's position, for tests and the benchmark; zero before it is spawned.
  [[nodiscard]] engine::Vector3 PlayerPosition() const;
  [[nodiscard]] float PlayerSpeedKmh() const;
  // The level's loaded main road; none before LoadAndStart has loaded it.
  [[nodiscard]] const traffic::roads::RoadData* MainRoad() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

// Steps the world until the race's start has completed. The game's start-up hands work to worker
// threads (the device list, the flags' cache); each frame leaves them a moment, or a fast game
// clock would run out of frames before they answer. False when the budget ran out first.
bool StepUntilStarted(engine::World& world, const engine::Task<bool>& start, int maxFrames = 36000);

// The summary line: "result: <race kind> won|lost|cut short time <driving s> score <n> reward <coins>",
// then " place <p>/<n>" against opponents and " traffic spawned <n> despawned <n> overtaken <n>" with traffic.
[[nodiscard]] std::string SummaryLine(const HeadlessRaceResult& result);
// Where a race cut short stood: "cut short after <n> frames: <state>, <s> s driven, <p>% of the
// course[, place <p>/<n>], score <n>", or that the level was still loading.
[[nodiscard]] std::string StandingLine(const HeadlessRaceResult& result);

}  // namespace app::racerun
