// Per-frame cost of the player loop and of resuming parked tasks, and the allocations a
// steady frame makes (reported as the "allocs/frame" counter; it should read 0).
#include <benchmark/benchmark.h>

#include "engine/alloccount/alloc_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tasks/tasks.h"

namespace {

class Spinner : public engine::Component {
 public:
  float angle = 0;

 protected:
  void Update() override { angle += engine::Time::DeltaTime(); }
};

// Steps one frame per iteration; reports the heap allocations a frame makes. Returns the frames.
double MeasureFrames(benchmark::State& state, engine::World& world) {
  long long before = engine::alloccount::g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    world.Step(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(engine::alloccount::g_allocations.load() - before) / static_cast<double>(frames);
  return static_cast<double>(frames);
}

void BM_FrameWith10kComponents(benchmark::State& state) {
  engine::World world;
  world.GetTime().fixedDeltaTime = 1.0f;  // isolate the update walk
  for (int i = 0; i < 10000; ++i) engine::GameObject::Create("o")->AddComponent<Spinner>();
  world.StepFrames(3);
  const double frames = MeasureFrames(state, world);
  state.counters["updates/s"] = benchmark::Counter(10000.0 * frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameWith10kComponents)->Unit(benchmark::kMicrosecond);

engine::Task<> Looping(const bool& stop) {
  while (!stop) co_await engine::NextFrame();
}

void BM_Resume10kTasks(benchmark::State& state) {
  engine::World world;
  world.GetTime().fixedDeltaTime = 1.0f;
  bool stop = false;
  std::vector<engine::Task<>> tasks;
  tasks.reserve(10000);
  for (int i = 0; i < 10000; ++i) tasks.push_back(Looping(stop));
  world.StepFrames(3);
  const double frames = MeasureFrames(state, world);
  state.counters["resumes/s"] = benchmark::Counter(10000.0 * frames, benchmark::Counter::kIsRate);
  stop = true;
  world.StepFrames(2);
}
BENCHMARK(BM_Resume10kTasks)->Unit(benchmark::kMicrosecond);

engine::Task<> ShortLived() { co_await engine::NextFrame(); }

// A steady stream of short tasks reuses pooled coroutine frames.
void BM_StartAndFinishTasksPerFrame(benchmark::State& state) {
  engine::World world;
  world.GetTime().fixedDeltaTime = 1.0f;
  for (int i = 0; i < 100; ++i) ShortLived().Forget();
  world.StepFrames(3);
  long long before = engine::alloccount::g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) ShortLived().Forget();
    world.Step(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(engine::alloccount::g_allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_StartAndFinishTasksPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
