/*
 * Plays a real race without a display and opens the level debug screen on top of it. The fixture
 * loads the project settings and registers the game types, then the test loads the shipped levels,
 * starts one and steps frames until the race is in progress. Only then does it open and close the
 * screen, comparing race state, time scale and saved indices around each step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/racerun/headless_race.h"
#include "app/racerun/race_levels.h"
#include "app/types/types.h"
#include "core/records/level_local_data.h"
#include "devtools/leveldebug/level_debug_screen.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/serialization/project_settings.h"
#include "engine/testing/world_fixture.h"
#include "foundation/localdata/storage.h"

namespace devtools::leveldebug {
namespace {

class LevelDebugOverARace : public engine::testing::WorldFixture {
 protected:
  LevelDebugOverARace() {
    engine::serialization::LoadProjectSettings(engine::testing::SourceDir() + "/content/project_settings.json");
    app::RegisterGameTypes();
  }
  // Layers are process-wide state that outlives the fixture, so they are put back for the tests
  // that follow.
  ~LevelDebugOverARace() override { engine::Layers::ResetToDefaults(); }
};

// Over a race being played, the screen pauses it (the race machine's pause state, the game clock
// stopped) and closing it lets the race go on; the saved progress does not move.
TEST_F(LevelDebugOverARace, OpeningPausesTheRaceAndClosingResumesIt) {
  auto load = app::racerun::LoadRaceLevels();
  ASSERT_TRUE(FramesUntil([&load] { return load.IsCompleted(); }, 600));
  const auto levels = load.Result();
  const auto level = std::find_if(levels.begin(), levels.end(), [](const auto& l) { return l.id == "Progression_0"; });
  ASSERT_NE(level, levels.end());
  auto& saved = foundation::localdata::Storage::GetData<core::records::LevelLocalData>();
  // Copied as plain ints because saved is a live reference and would show a changed value on both
  // sides of the later comparison.
  const int series = saved.currentSeriesIndex, index = saved.currentLevelIndex;
  auto& screen = world->GetExtension<LevelDebugScreen>();
  LevelDebugScreen::SteeringStabilizerActive = false;  // "No Assist" was picked
  app::racerun::HeadlessRace race(*level, /*withTraffic=*/false);
  auto start = race.LoadAndStart();
  ASSERT_TRUE(app::racerun::StepUntilStarted(*world, start));
  ASSERT_TRUE(start.Result());
  ASSERT_TRUE(FramesUntil([&race] { return race.CurrentState() == "ProgressState"; }, 60 * 30));
  EXPECT_TRUE(LevelDebugScreen::SteeringStabilizerActive);  // the race's load switched it on
  screen.Open();
  EXPECT_EQ(race.CurrentState(), "PauseState");
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  ASSERT_TRUE(FramesUntil([&screen] { return !screen.IsLoading() && screen.StartInteractable(); }));
  EXPECT_EQ(race.CurrentState(), "PauseState");
  screen.Close();
  // Closing leaves the pause state at once but need not land in ProgressState directly, so the
  // next line allows up to 600 frames for it.
  EXPECT_NE(race.CurrentState(), "PauseState");
  ASSERT_TRUE(FramesUntil([&race] { return race.CurrentState() == "ProgressState"; }, 60 * 10));
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(saved.currentSeriesIndex, series);
  EXPECT_EQ(saved.currentLevelIndex, index);
  // The race is wound down while the world can still run frames.
  auto finish = race.Finish();
  ASSERT_TRUE(FramesUntil([&finish] { return finish.IsCompleted(); }, 600));
}

}  // namespace
}  // namespace devtools::leveldebug
