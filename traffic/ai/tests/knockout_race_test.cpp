// A knockout race on a content level, played headless by the scripted driver against the
// level's computer opponents and its traffic.
#include <gtest/gtest.h>

#include "app/racerun/headless_race.h"
#include "app/racerun/race_levels.h"
#include "app/racerun/race_run.h"
#include "app/types/types.h"
#include "core/level/level_data.h"
#include "engine/core/layers.h"
#include "engine/serialization/project_settings.h"
#include "engine/testing/world_fixture.h"

namespace {

using app::racerun::HeadlessRace;
using app::racerun::RaceLevelEntry;

class KnockOutRace : public engine::testing::WorldFixture {
 protected:
  KnockOutRace() {
    engine::serialization::LoadProjectSettings(engine::testing::SourceDir() + "/content/project_settings.json");
    app::RegisterGameTypes();
  }
  ~KnockOutRace() override { engine::Layers::ResetToDefaults(); }
};

// The main road's oncoming lanes once turned the opponents round: they drove off the road's
// start, were put back there facing off the road again and again, and never reached a
// checkpoint, so the race could not end.
TEST_F(KnockOutRace, PlaysToItsEndWithTheOpponentsOnTheRoad) {
  auto load = app::racerun::LoadRaceLevels();
  ASSERT_TRUE(FramesUntil([&load] { return load.IsCompleted(); }, 600));
  const std::vector<RaceLevelEntry> levels = load.Result();
  const RaceLevelEntry* entry = nullptr;
  for (const RaceLevelEntry& e : levels)
    if (e.level && e.level->raceData.raceType == core::level::RaceType::KnockOut) entry = &e;
  ASSERT_NE(entry, nullptr);
  HeadlessRace race(*entry, true);
  auto start = race.LoadAndStart();
  ASSERT_TRUE(app::racerun::StepUntilStarted(*world, start));
  ASSERT_TRUE(start.Result());
  ASSERT_TRUE(FramesUntil([&race] { return race.IsOver(); }, app::racerun::kMaxRaceFrames));
  auto finish = race.Finish();
  ASSERT_TRUE(FramesUntil([&finish] { return finish.IsCompleted(); }, 600));
  const auto result = finish.Result();
  EXPECT_TRUE(result.finished);
  EXPECT_EQ(result.raceType, race::contracts::RaceType::KnockOut);
  EXPECT_EQ(result.result.RacerCount, 4);
  EXPECT_FALSE(log.Contains(engine::LogType::Error, "Could not detect road below vehicle"));
}

}  // namespace
