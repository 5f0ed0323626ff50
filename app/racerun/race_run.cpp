/*
 * Runs the race commands: printing the level list, playing a level headless to its end or a frame
 * limit, and playing one in a window. All three load the series first, since a level id is looked
 * up in that list, and give an exit code back. The headless run steps the world itself; in the
 * window the caller's frame function does the stepping and decides when to stop.
 */
#include "app/racerun/race_run.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/racerun/headless_race.h"
#include "app/racerun/race_levels.h"
#include "app/racerun/race_window.h"
#include "game/startup/game_bootstrapper.h"
#include "engine/core/time.h"
#include "engine/tasks/background_jobs.h"
#include "engine/render/render_system.h"
#include "foundation/fsm/base_fsm.h"
#include "race/contracts/race_state_type.h"
#include "engine/core/world.h"

namespace app::racerun {

namespace {

// Drives the loop until the task is done; content loads take a few frames.
template <class T>
bool RunToEnd(engine::World& world, engine::Task<T>& task, int maxFrames) {
  // A task that is already done costs no frame. Done can still mean faulted, so true alone does
  // not promise a result.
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

int RunHeadlessRace(engine::World& world, const std::string& levelId, const HeadlessRaceRunOptions& options) {
  auto load = LoadRaceLevels();
  if (!RunToEnd(world, load, 600) || load.IsFaulted()) {
    std::fprintf(stderr, "laneweave: the race series did not load\n");
    return 1;
  }
  // Kept for the whole run, because entry points into this list.
  const auto levels = load.Result();
  const RaceLevelEntry* entry = AnnounceLevel(levels, levelId);
  if (!entry) return 2;
  HeadlessRace race(*entry, options.withTraffic);
  race.onStateEntered = [](const std::string& state) { std::printf("race state: %s\n", state.c_str()); };
  // False until the level's load has begun, because there is no frame count before that, and false
  // throughout without a limit.
  auto limitReached = [&race, &options] {
    const std::optional<long long> frames = race.RaceFrames();
    return options.frames && frames && *frames >= *options.frames;
  };
  auto start = race.LoadAndStart();
  bool cut = false;
  // The limit is tested only while the start is still running, so cut means the frames ran out
  // during the load. With a limit of 100 and a load of 400 frames, stepping stops at 100. The cap
  // of 36000 frames is ten minutes of game time.
  for (int i = 0; i < 36000 && !start.IsCompleted() && !(cut = limitReached()); ++i) {
    world.Step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  // Cut short while the level loads: the picture is of that frame, and the load is let finish
  // so nothing is left half made.
  bool pictureFailed = false;
  if (cut && !options.screenshot.empty())
    pictureFailed = !world.GetExtension<engine::render::RenderSystem>().SaveScreenshot(options.screenshot);
  if (!start.IsCompleted()) StepUntilStarted(world, start);
  if (!start.IsCompleted() || start.IsFaulted() || !start.Result()) {
    std::fprintf(stderr, "laneweave: the level %s could not be loaded for a race\n", levelId.c_str());
    // Nothing may resume into a world that has ended: the start-up's workers finish first.
    for (int i = 0; i < 6000 && game::startup::GameBootstrapper::IsInitializing(); ++i) {
      engine::WaitForBackgroundJobs(std::chrono::microseconds(16667));
      world.Step(1.0f / 60.0f);
      std::this_thread::yield();
    }
    return 1;
  }
  if (!cut) {
    // Twenty minutes of game time is far beyond any level's course.
    world.StepUntil([&] { return race.IsOver() || limitReached(); }, kMaxRaceFrames);
    if (!options.screenshot.empty())
      pictureFailed = !world.GetExtension<engine::render::RenderSystem>().SaveScreenshot(options.screenshot);
  }
  // Asked before Finish, which unloads the race. It is false only when kMaxRaceFrames ran out with
  // neither an end nor a limit reached.
  const bool ended = race.IsOver() || cut || limitReached();
  auto finish = race.Finish();
  RunToEnd(world, finish, 600);
  HeadlessRaceResult result = finish.Result();
  if (cut) {
    // Where it stood is where the frames ran out: in the load.
    result.state.clear();
    // cut is only set when there is a limit, so frames has a value here. The load ran on past it,
    // so the count is put back: 100 in the example above, not 400.
    result.frames = *options.frames;
  }
  if (!ended) {
    std::printf("the race did not end (state %s after %lld frames)\n", result.state.c_str(), result.frames);
    return 1;
  }
  if (result.cutShort) std::printf("%s\n", StandingLine(result).c_str());
  if (!result.bonus.empty()) std::printf("%s\n", result.bonus.c_str());
  std::printf("%s\n", SummaryLine(result).c_str());
  // A picture that failed does not stop the report; it only turns the exit code into 1.
  return pictureFailed ? 1 : 0;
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
  // Made before the race starts so that it hears the game play state being entered, and destroyed
  // after the race since it is declared first.
  RaceWindowView view;
  HeadlessRace race(*entry, withTraffic);
  race.scriptedDriver = false;
  race.onStateEntered = [](const std::string& state) { std::printf("race state: %s\n", state.c_str()); };
  auto start = race.LoadAndStart();
  bool reported = false;
  while (frame(code)) {
    // The outcome is looked at once; after a good start the loop runs until the frame function
    // says stop.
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
