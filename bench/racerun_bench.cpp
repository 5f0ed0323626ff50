// A whole race played headless as `scripts/run --race` plays it: the level's map and road, the
// level spawner's car, the race state machine and the scripted driver. Reported as shares of a
// 16.7 ms frame: the frame's fixed steps (the car's physics and everything in FixedUpdate) and
// the whole frame, median and 99th percentile over the steady frames (from 200 frames after the
// start sequence lets the cars go, to the race's end), and the heap allocations per steady frame
// (goal: none). The frame the race ends in (results, rewards, saves) is reported on its own, and
// the frames after it (the end sequence and the result screens) as their own total; frames out
// of the race's progress (a pause, the pre-fail screen) are not steady frames.
// With LANEWEAVE_ALLOC_TRACE set, the call stacks of the steady frames' allocations go to stderr.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_content.h"
#include "app/racerun/headless_race.h"
#include "app/racerun/race_levels.h"
#include "app/types/types.h"
#include "engine/alloccount/alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/serialization/project_settings.h"
#include "engine/startup/start_engine.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 16.7;
constexpr int kSteadyFrom = 200;

void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Application::SetProductName("Laneweave");
  engine::Application::SetContentPath(bench::ContentDir("racerun_bench"));
  engine::serialization::LoadProjectSettings(engine::Application::ContentPath() + "/project_settings.json");
  app::RegisterGameTypes();
}

// The traces of steady frames only: a frame found not steady after its step gives its traces back.
engine::alloccount::Trace g_keptTraces[engine::alloccount::kMaxTraces];
int g_keptTraceCount = 0;
long long g_keptTracesDropped = 0;

void KeepTraces() {
  std::copy_n(engine::alloccount::g_traces, engine::alloccount::g_traceCount, g_keptTraces);
  g_keptTraceCount = engine::alloccount::g_traceCount;
  g_keptTracesDropped = engine::alloccount::g_tracesDropped;
}

void ForgetUnkeptTraces() {
  std::copy_n(g_keptTraces, g_keptTraceCount, engine::alloccount::g_traces);
  engine::alloccount::g_traceCount = g_keptTraceCount;
  engine::alloccount::g_tracesDropped = g_keptTracesDropped;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

void RunRace(benchmark::State& state, const char* levelId) {
  Prepare();
  const auto data = std::filesystem::temp_directory_path() / "laneweave_racerun_bench";
  for (auto _ : state) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::Application::SetPersistentDataPath(data.string());
    engine::World world;
    world.SetRandomSeed(1);
    engine::StartEngine(world, {});
    auto load = app::racerun::LoadRaceLevels();
    world.StepUntil([&load] { return load.IsCompleted(); }, 600);
    const auto levels = load.Result();
    const app::racerun::RaceLevelEntry* entry = app::racerun::FindRaceLevel(levels, levelId);
    if (!entry) bench::StopWithoutContent("racerun_bench", std::string("the content has no level ") + levelId);
    app::racerun::HeadlessRace race(*entry);
    auto start = race.LoadAndStart();
    app::racerun::StepUntilStarted(world, start);
    if (!start.IsCompleted() || !start.Result())
      bench::StopWithoutContent("racerun_bench", std::string("the level ") + levelId + " did not load");

    // The fixed steps run between the end of the frame's input and the once-per-frame
    // after-physics point.
    Clock::time_point stepsBegin{};
    double stepsMs = 0;
    const int inputHook = world.AddHook(engine::LoopHook::Input, [&] { stepsBegin = Clock::now(); });
    const int afterHook = world.AddHook(engine::LoopHook::AfterPhysics, [&] {
      stepsMs = std::chrono::duration<double, std::milli>(Clock::now() - stepsBegin).count();
    });
    // Reserved up front: the bench's own bookkeeping must not show in the count.
    constexpr int kMaxFrames = 20 * 60 * 60;
    std::vector<double> frames, steps;
    frames.reserve(kMaxFrames);
    steps.reserve(kMaxFrames);
    long long allocations = 0;
    long long finishAllocations = 0;
    long long afterFinishAllocations = 0;
    int frame = 0;
    int released = -1;      // the frame the start sequence let the cars go
    bool finished = false;  // the race left its progress state: what follows is not racing
    const bool trace = std::getenv("LANEWEAVE_ALLOC_TRACE") != nullptr;
    engine::alloccount::ResetTraces();
    KeepTraces();
    while (!race.IsOver() && frame < kMaxFrames) {
      const bool racing = race.CurrentState() == "ProgressState";
      if (released < 0 && racing) released = frame;
      engine::alloccount::g_tracing = trace && racing && released >= 0 && frame >= released + kSteadyFrom;
      const long long allocationsBefore = engine::alloccount::g_allocations.load();
      stepsMs = 0;
      const auto begin = Clock::now();
      world.Step(1.0f / 60.0f);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
      const long long made = engine::alloccount::g_allocations.load() - allocationsBefore;
      const bool traced = engine::alloccount::g_tracing;
      engine::alloccount::g_tracing = false;
      const std::string now = race.CurrentState();
      const bool ended = race.IsOver() || now == "EndState" || now == "UnloadState";
      if (finished) {
        afterFinishAllocations += made;
      } else if (ended) {
        // The frame the race ends in is a one-off, not a steady frame.
        finished = true;
        finishAllocations += made;
      } else if (racing && now == "ProgressState" && released >= 0 && frame >= released + kSteadyFrom) {
        frames.push_back(ms);
        steps.push_back(stepsMs);
        allocations += made;
        if (traced) KeepTraces();
      }
      if (traced) ForgetUnkeptTraces();
      ++frame;
    }
    if (trace) {
      std::fprintf(stderr, "--- the steady frames of %s allocated:\n", levelId);
      engine::alloccount::PrintTraces();
    }
    world.RemoveHook(inputHook);
    world.RemoveHook(afterHook);
    auto finish = race.Finish();
    world.StepUntil([&finish] { return finish.IsCompleted(); }, 600);

    const double steady = static_cast<double>(std::max<std::size_t>(frames.size(), 1));
    state.counters["race_frames"] = frame;
    state.counters["steady_frames"] = static_cast<double>(frames.size());
    state.counters["step_median_pct"] = Percentile(steps, 0.5) / kFrameMs * 100.0;
    state.counters["step_p99_pct"] = Percentile(steps, 0.99) / kFrameMs * 100.0;
    state.counters["frame_median_pct"] = Percentile(frames, 0.5) / kFrameMs * 100.0;
    state.counters["frame_p99_pct"] = Percentile(frames, 0.99) / kFrameMs * 100.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / steady;
    state.counters["finish_frame_allocs"] = static_cast<double>(finishAllocations);
    state.counters["after_finish_allocs"] = static_cast<double>(afterFinishAllocations);
  }
  std::filesystem::remove_all(data);
}

void BM_HeadlessRaceBeatTheClock(benchmark::State& state) { RunRace(state, "Progression_0"); }
void BM_HeadlessRaceFreeDrive(benchmark::State& state) { RunRace(state, "Progression_7"); }
// Three computer opponents with the traffic.
void BM_HeadlessRaceClassic(benchmark::State& state) { RunRace(state, "Progression_5"); }
// Three computer opponents knocked out one by one at the checkpoints.
void BM_HeadlessRaceKnockOut(benchmark::State& state) { RunRace(state, "Progression_6"); }
BENCHMARK(BM_HeadlessRaceBeatTheClock)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessRaceFreeDrive)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessRaceClassic)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessRaceKnockOut)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
