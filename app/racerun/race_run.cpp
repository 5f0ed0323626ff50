#include "app/racerun/race_run.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/racerun/headless_race.h"
#include "app/racerun/race_levels.h"
#include "app/racerun/race_window.h"
#include "core/startup/game_bootstrapper.h"
#include "engine/core/time.h"
#include "engine/tasks/background_jobs.h"
#include "foundation/fsm/base_fsm.h"
#include "race/contracts/race_state_type.h"
#include "engine/core/world.h"

namespace app::racerun {

namespace {

// Drives the loop until the task is done; content loads take a few frames.
template <class T>
bool RunToEnd(engine::World& world, engine::Task<T>& task, int maxFrames) {
  return task.IsCompleted() || world.StepUntil([&] { return task.IsCompleted(); }, maxFrames);
}

// The level of the id, announced; none (said why) when it is not in the series.
const RaceLevelEntry* AnnounceLevel(const std::vector<RaceLevelEntry>& levels, const std::string& levelId) {
  const RaceLevelEntry* entry = FindRaceLevel(levels, levelId);
  if (!entry) {
    std::fprintf(stderr, "laneweave: no level '%s' (scripts/run --race list shows them)\n", levelId.c_str());
    return nullptr;
  }
  std::printf("race: %s\n", entry->id.c_str());
  return entry;
}

}  // namespace

int RunRaceList(engine::World& world) {
  auto load = LoadRaceLevels();
  if (!RunToEnd(world, load, 600) || load.IsFaulted()) {
    std::fprintf(stderr, "laneweave: the race series did not load\n");
    return 1;
  }
  const auto levels = load.Result();
  if (levels.empty()) {
    std::fprintf(stderr, "laneweave: the content has no race levels\n");
    return 1;
  }
  std::printf("%s", RaceListText(levels).c_str());
  return 0;
}

int RunHeadlessRace(engine::World& world, const std::string& levelId, bool withTraffic) {
  auto load = LoadRaceLevels();
  if (!RunToEnd(world, load, 600) || load.IsFaulted()) {
    std::fprintf(stderr, "laneweave: the race series did not load\n");
    return 1;
  }
  const auto levels = load.Result();
  const RaceLevelEntry* entry = AnnounceLevel(levels, levelId);
  if (!entry) return 2;
  HeadlessRace race(*entry, withTraffic);
  race.onStateEntered = [](const std::string& state) { std::printf("race state: %s\n", state.c_str()); };
  auto start = race.LoadAndStart();
  if (!StepUntilStarted(world, start) || start.IsFaulted() || !start.Result()) {
    std::fprintf(stderr, "laneweave: the level %s could not be loaded for a race\n", levelId.c_str());
    // Nothing may resume into a world that has ended: the start-up's workers finish first.
    for (int i = 0; i < 6000 && core::startup::GameBootstrapper::IsInitializing(); ++i) {
      engine::WaitForBackgroundJobs(std::chrono::microseconds(16667));
      world.Step(1.0f / 60.0f);
      std::this_thread::yield();
    }
    return 1;
  }
  // Twenty minutes of game time is far beyond any level's course.
  world.StepUntil([&race] { return race.IsOver(); }, kMaxRaceFrames);
  auto finish = race.Finish();
  RunToEnd(world, finish, 600);
  const HeadlessRaceResult result = finish.Result();
  if (!result.finished) {
    std::printf("the race did not end (state %s after %lld frames)\n", race.CurrentState().c_str(), result.frames);
    return 1;
  }
  std::printf("%s\n", SummaryLine(result).c_str());
  return 0;
}

int RunRaceInWindow(const std::string& levelId, bool withTraffic, const std::function<bool(int& exitCode)>& frame) {
  int code = 0;
  auto load = LoadRaceLevels();
  while (!load.IsCompleted())
    if (!frame(code)) return code;
  if (load.IsFaulted()) {
    std::fprintf(stderr, "laneweave: the race series did not load\n");
    return 1;
  }
  const auto levels = load.Result();
  const RaceLevelEntry* entry = AnnounceLevel(levels, levelId);
  if (!entry) return 2;
  RaceWindowView view;
  HeadlessRace race(*entry, withTraffic);
  race.scriptedDriver = false;
  race.onStateEntered = [](const std::string& state) { std::printf("race state: %s\n", state.c_str()); };
  auto start = race.LoadAndStart();
  bool reported = false;
  while (frame(code)) {
    if (start.IsCompleted() && !reported) {
      reported = true;
      if (start.IsFaulted() || !start.Result()) {
        std::fprintf(stderr, "laneweave: the level %s could not be loaded for a race\n", levelId.c_str());
        return 1;
      }
    }
  }
  return code;
}

}  // namespace app::racerun
