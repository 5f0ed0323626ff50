// A race frame with the shipped HUD of each race kind (the level screen, the kind's screen and
// the popup provider, from content) against the same frame with the HUD hidden. The screens'
// numbers change every frame, as in a race. "allocs/frame" should read 0.
#include <benchmark/benchmark.h>

#include <optional>

#include "bench/bench_content.h"
#include "engine/alloccount/alloc_counter.h"
#include "engine/core/application.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/render/types.h"
#include "engine/ui/types.h"
#include "race/contracts/race_events.h"
#include "ui/common/types.h"
#include "ui/hud/level_screen.h"
#include "ui/hud/race_hud.h"
#include "ui/hud/types.h"
#include "ui/popups/types.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_provider_container.h"
#include "ui/screens/types.h"

namespace {

using ui::screens::LevelScreenType;

class MovingRace final : public ui::hud::IRaceHud {
 public:
  float remaining = 50.0f;
  long long frame = 0;
  [[nodiscard]] float RemainingTime() const override { return remaining; }
  [[nodiscard]] bool HasPlayerVehicle() const override { return true; }
  [[nodiscard]] std::optional<float> PlayerProgressPercent() const override { return static_cast<float>(frame % 100); }
  [[nodiscard]] int PlayerPosition() const override { return 1 + static_cast<int>(frame / 60 % 4); }
  [[nodiscard]] int RacerCount() const override { return 4; }
  [[nodiscard]] float DistanceLeftToFinish() const override { return 200.0f + static_cast<float>(frame % 600); }
  [[nodiscard]] int PassedCheckpointCount() const override { return 0; }
  [[nodiscard]] float TotalScoreGained() const override { return 0.0f; }
  // The speed read-out and the gear change every frame, reverse and neutral among them.
  [[nodiscard]] float PlayerSpeedKmh() const override { return static_cast<float>(frame % 300) + 0.4f; }
  [[nodiscard]] int PlayerGear() const override { return static_cast<int>(frame / 80 % 8) - 1; }
  void PauseRace() override {}
};

const LevelScreenType* const kKinds[] = {
    &LevelScreenType::BeatTheTimeRaceScreen,     &LevelScreenType::CatchAndBreakRaceScreen,
    &LevelScreenType::CheckpointChaseRaceScreen, &LevelScreenType::ClassicAIRaceScreen,
    &LevelScreenType::FreeDriveRaceScreen,       &LevelScreenType::KnockoutRaceScreen,
    &LevelScreenType::PaceKeeperRaceScreen,      &LevelScreenType::RiskItAllRaceScreen,
    &LevelScreenType::TimeScoreRaceScreen};

// Argument: the race kind's index, or -1 for the HUD hidden.
void BM_RaceFrameHud(benchmark::State& state) {
  engine::World world;
  engine::Application::SetContentPath(bench::ContentDir("hud_bench"));
  engine::render::RegisterRenderTypes();
  engine::ui::RegisterUiTypes();
  ui::common::RegisterCommonTypes();
  ui::screens::RegisterScreensTypes();
  ui::popups::RegisterPopupsTypes();
  ui::hud::RegisterHudTypes();
  bench::RequireResources<ui::screens::ScreenProviderContainer>("hud_bench");
  engine::Screen::SetResolution(1280, 720);
  MovingRace race;
  ui::hud::IRaceHud::SetCurrent(&race);
  core::level::LevelRaceData data;
  data.raceType = core::level::RaceType::TimeScore;
  data.timeLimit = 60.0f;
  data.minScoreTarget = 1e9f;
  data.minimumSpeedLimit = 80.0f;
  ui::screens::ScreenProviderContainer::InstantiateProvider(
      ui::screens::ScreenProviderContainer::Instance()->levelScreenProvider);
  const int kind = static_cast<int>(state.range(0));
  ui::hud::LevelScreen::ButtonTutorialDelay = 0.0f;
  if (kind >= 0) {
    ui::screens::ScreenNavigator::Show(LevelScreenType::LevelScreen, &data);
    ui::screens::ScreenNavigator::Show(*kKinds[kind], &data);
    race::contracts::RaceEvents::OnRaceStarted.Invoke();
    race::contracts::RaceEvents::OnProgressStarted.Invoke();
    state.SetLabel(kKinds[kind]->EnumName());
  } else {
    state.SetLabel("HUD hidden");
  }
  auto frame = [&] {
    ++race.frame;
    race.remaining = 50.0f - static_cast<float>(race.frame % 600) / 60.0f;
    race::contracts::RaceEvents::OnRemainingTimeChanged.Invoke(race.remaining);
    world.Step(1.0f / 60.0f);
  };
  // A whole cycle of the clock first: every text it shows has been laid out once.
  for (int i = 0; i < 700; ++i) frame();
  const long long before = engine::alloccount::g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(engine::alloccount::g_allocations.load() - before) / static_cast<double>(frames);
  ui::hud::IRaceHud::SetCurrent(nullptr);
}
BENCHMARK(BM_RaceFrameHud)
    ->DenseRange(-1, 8)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
