// The game's start: a returning player from the start scene to a ready main menu, in CPU time
// (the 2-3 s wait of the starter and the loading waits pass on the game clock). Then the
// allocations of a steady main-menu frame: "allocs/frame" should read 0.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench/bench_content.h"
#include "app/types/types.h"
#include "engine/alloccount/alloc_counter.h"
#include "core/scenes/scene_loader.h"
#include "game/startup/game_bootstrapper.h"
#include "game/startup/game_starter_behaviour.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/serialization/project_settings.h"
#include "engine/startup/types.h"
#include "foundation/localdata/storage.h"
#include "tutorial/data/tutorial_local_data.h"

namespace {

using game::startup::GameStarterBehaviour;

void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Application::SetProductName("Laneweave");
  engine::Application::SetContentPath(bench::ContentDir("startup_bench"));
  engine::serialization::LoadProjectSettings(engine::Application::ContentPath() + "/project_settings.json");
  engine::RegisterEngineTypes();
  app::RegisterGameTypes();
}

// A world started as a returning player, stepped until the menu is ready.
std::unique_ptr<engine::World> StartToMenu(const std::filesystem::path& data) {
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::Application::SetPersistentDataPath(data.string());
  auto world = std::make_unique<engine::World>();
  world->SetRandomSeed(1);
  core::scenes::SceneLoader::RegisterMainScenesFromContent();
  auto& tutorials = foundation::localdata::Storage::GetData<tutorial::data::TutorialLocalData>();
  for (const char* id : {"ControllerSelection", "NewUserOpening", "OvertakeExplanation"}) tutorials.MarkCompleted(id);
  world->Scenes().LoadSceneAsync("Starter");
  for (int i = 0; i < 20000 && GameStarterBehaviour::RunOutcome() == GameStarterBehaviour::Outcome::Running; ++i) {
    world->Step(1.0f / 60.0f);
    // The flags' cache read runs on a worker thread; leave it its moment.
    if (i % 16 == 0) std::this_thread::yield();
  }
  return world;
}

const std::filesystem::path kData = std::filesystem::temp_directory_path() / "laneweave_startup_bench";

void BM_StartupToMenuReady(benchmark::State& state) {
  Prepare();
  for (auto _ : state) {
    auto world = StartToMenu(kData);
    if (GameStarterBehaviour::RunOutcome() != GameStarterBehaviour::Outcome::MainMenu) state.SkipWithError("no menu");
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToMenuReady)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

void BM_SteadyMenuFrame(benchmark::State& state) {
  Prepare();
  auto world = StartToMenu(kData);
  if (GameStarterBehaviour::RunOutcome() != GameStarterBehaviour::Outcome::MainMenu) {
    state.SkipWithError("no menu");
    return;
  }
  // Past the car's settling second and the first frames' caches.
  world->StepFrames(180, 1.0f / 60.0f);
  const long long before = engine::alloccount::g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    world->Step(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(engine::alloccount::g_allocations.load() - before) /
                         static_cast<double>(frames ? frames : 1));
}
BENCHMARK(BM_SteadyMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
