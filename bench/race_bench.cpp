// The race rules' share of a frame: a running race of a timed mode with its trackers, and the
// heap allocations of its steady frames (goal: none).
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/alloccount/alloc_counter.h"
#include "engine/core/world.h"
#include "race/states/race_state_manager.h"
#include "race/testing/race_fakes.h"

namespace {

using namespace race::testing;
using race::contracts::RaceStateType;

// Runs the real race state manager against fake vehicles, spawner, cameras, screens and records,
// so the measured frame holds the rules and little else. The constructor wires the fakes into the
// services, hooks the manager's Tick into the world's Update and steps until the race is in
// progress. The benchmark then advances the player by hand, one waypoint per frame.
struct RunningRace {
  std::unique_ptr<traffic::roads::RoadData> road = MakeRoad(4000, 5.0f);
  engine::World world;
  FakeVehicle player;
  FakeVehicleService vehicles;
  FakeSpawner spawner;
  FakeCameraService cameras;
  FakeScreens screens;
  FakeRecords records;
  race::states::RaceServices services;
  std::unique_ptr<race::states::RaceStateManager> manager;
  engine::Task<> start;
  int hook = 0;

  RunningRace() {
    player.path.road = road.get();
    spawner.service = &vehicles;
    spawner.cars = {&player};
    services.vehicles = &vehicles;
    services.spawner = &spawner;
    services.cameras = &cameras;
    services.screens = &screens;
    services.records = &records;
    race::contracts::RaceLevelContext context;
    context.mainRoadData = road.get();
    context.levelData.mainPlayerStartPosition.laneIndex = 0;
    context.levelData.mainPlayerStartPosition.waypointIndex = 100;
    context.levelData.raceData.raceType = race::contracts::RaceType::TimeScore;
    // Large enough that the time limit does not end the race during the measurement.
    context.levelData.raceData.timeLimit = 1e6f;
    context.levelData.raceData.finishLineTransformData.position = {0, 0, 19000};
    manager = std::make_unique<race::states::RaceStateManager>(services);
    // Must be in place before StepUntil below, since the manager ticks only through this hook.
    hook = world.AddHook(engine::LoopHook::Update, [this] { manager->Tick(); });
    start = manager->StartRace(context);
    world.StepUntil([&] { return manager->CurrentStateId() == RaceStateType::ProgressState; }, 1000);
  }
  ~RunningRace() {
    // The hook calls through manager, so it goes before the manager is reset.
    world.RemoveHook(hook);
    manager.reset();
  }
};

void BM_RaceProgressFrame(benchmark::State& state) {
  RunningRace race;
  int index = 100;
  race.world.StepFrames(200);
  const long long before = engine::alloccount::g_allocations.load();
  long long frames = 0;
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // The index wraps from 3899 to 0, staying below the 4000 given to MakeRoad however many
    // iterations run.
    race.player.path.index = ++index % 3900;
    race.world.Step(1.0f / 60.0f);
    ++frames;
  }
  const long long allocations = engine::alloccount::g_allocations.load() - before;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // For example, 2000 frames in 0.334 s are 0.167 ms each, or 1 percent.
  state.counters["frame_percent_of_16.7ms"] = frames ? seconds / static_cast<double>(frames) / 16.7e-3 * 100.0 : 0.0;
}
BENCHMARK(BM_RaceProgressFrame);

}  // namespace

BENCHMARK_MAIN();
