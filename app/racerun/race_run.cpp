#include "app/racerun/race_run.h"

#include <cstdio>

#include "app/racerun/race_levels.h"
#include "engine/core/world.h"

namespace app::racerun {

namespace {

// Drives the loop until the task is done; content loads take a few frames.
template <class T>
bool RunToEnd(engine::World& world, engine::Task<T>& task, int maxFrames) {
  return task.IsCompleted() || world.StepUntil([&] { return task.IsCompleted(); }, maxFrames);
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

int RunHeadlessRace(engine::World& world, const std::string& levelId) {
  auto load = LoadRaceLevels();
  if (!RunToEnd(world, load, 600) || load.IsFaulted()) {
    std::fprintf(stderr, "laneweave: the race series did not load\n");
    return 1;
  }
  const auto levels = load.Result();
  if (!FindRaceLevel(levels, levelId)) {
    std::fprintf(stderr, "laneweave: no level '%s' (scripts/run --race list shows them)\n", levelId.c_str());
    return 2;
  }
  std::fprintf(stderr, "laneweave: the headless race is not wired yet\n");
  return 1;
}

}  // namespace app::racerun
