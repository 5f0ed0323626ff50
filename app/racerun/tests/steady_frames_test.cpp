// A race's steady frames allocate nothing: the cars' per-frame components (cameras, dashboard,
// engine sound, driver rigs, level of detail, particles), the opponents, the HUD and the renderer
// all run on buffers made before. A per-frame allocation anywhere in them fails here.
#include <gtest/gtest.h>

#include <string>

#include "app/racerun/headless_race.h"
#include "app/racerun/race_levels.h"
#include "app/types/types.h"
#include "engine/alloccount/alloc_counter.h"
#include "engine/core/layers.h"
#include "engine/serialization/project_settings.h"
#include "engine/testing/world_fixture.h"

namespace app::racerun {
namespace {

class SteadyRaceFrames : public engine::testing::WorldFixture {
 protected:
  SteadyRaceFrames() {
    engine::serialization::LoadProjectSettings(engine::testing::SourceDir() + "/content/project_settings.json");
    app::RegisterGameTypes();
  }
  ~SteadyRaceFrames() override { engine::Layers::ResetToDefaults(); }
};

TEST_F(SteadyRaceFrames, AllocateNothingAfterTheCarsAreUnderWay) {
  struct Case {
    const char* level;
    const char* what;
  };
  const Case cases[] = {
      {"Progression_0", "the player's car alone (BeatTheClock)"},
      {"Progression_5", "three computer opponents (ClassicRace)"},
  };
  // Long enough after the release for every car to have shown each of its parts once.
  constexpr int kWarmUpFrames = 200;
  constexpr int kCountedFrames = 600;
  auto load = LoadRaceLevels();
  ASSERT_TRUE(FramesUntil([&load] { return load.IsCompleted(); }, 600));
  const auto levels = load.Result();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RaceLevelEntry* entry = FindRaceLevel(levels, c.level);
    ASSERT_NE(entry, nullptr);
    HeadlessRace race(*entry);
    auto start = race.LoadAndStart();
    ASSERT_TRUE(StepUntilStarted(*world, start));
    ASSERT_TRUE(start.Result());
    ASSERT_TRUE(FramesUntil([&race] { return race.CurrentState() == "ProgressState"; }, 60 * 10));
    Frames(kWarmUpFrames);
    long long allocations = 0;
    int counted = 0;
    // A failure shows where each allocation came from.
    engine::alloccount::ResetTraces();
    for (; counted < kCountedFrames && race.CurrentState() == "ProgressState"; ++counted) {
      const long long before = engine::alloccount::g_allocations.load();
      engine::alloccount::g_tracing = true;
      world->Step(1.0f / 60.0f);
      engine::alloccount::g_tracing = false;
      allocations += engine::alloccount::g_allocations.load() - before;
    }
    EXPECT_EQ(counted, kCountedFrames) << "the race left its progress before the frames were counted";
    EXPECT_EQ(allocations, 0) << "over " << counted << " frames (their call stacks are on stderr)";
    if (allocations != 0) engine::alloccount::PrintTraces();
    auto finish = race.Finish();
    ASSERT_TRUE(FramesUntil([&finish] { return finish.IsCompleted(); }, 600));
  }
}

}  // namespace
}  // namespace app::racerun
