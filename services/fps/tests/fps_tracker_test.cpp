/*
 * Drives the tracker with simulated frames at a steady rate, a fake game and a recording sink,
 * then checks which reports arrived and with what values. The tests change the fake's public
 * fields and invoke its events by hand, so loading, the start-up scene and scene changes can be
 * combined freely. Sample counts follow from the tracker's 3 s interval, 10 s settling time and 45
 * s send period.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/world_fixture.h"
#include "services/fps/fps_tracker.h"

namespace services::fps {
namespace {

class FakeGame final : public IFpsGameState {
 public:
  bool IsSceneLoading() const override { return loading; }
  bool IsInStarterScene() const override { return starter; }
  std::string CurrentGameStateName() const override { return state; }
  std::optional<contracts::QualityLevel> GraphicsQualityLevel() const override { return level; }
  engine::Event<bool>& MainSceneChanged() override { return mainChanged; }
  engine::Event<>& SubSceneLoaded() override { return subLoaded; }

  bool loading = false;
  bool starter = false;
  std::string state = "GamePlay";
  std::optional<contracts::QualityLevel> level = contracts::QualityLevel::High;
  engine::Event<bool> mainChanged;
  engine::Event<> subLoaded;
};

class FpsTrackerTest : public engine::testing::WorldFixture {
 protected:
  // The sink and the game are built by their member initializers before this body runs, and
  // SetServices subscribes at once, so a test can invoke scene events before its first frame.
  FpsTrackerTest() {
    tracker = engine::GameObject::Create("FPSTracker")->AddComponent<FPSTracker>();
    tracker->SetServices(sink, game);
  }
  // Frames at a steady rate.
  void Run(double seconds, float fps) { Seconds(seconds, 1.0f / fps); }
  // Gives -1 for a missing event as well as a missing parameter, so a report that never came fails
  // the comparison with an expected value.
  int64_t Param(const char* event, const char* name) {
    const auto* sent = sink->Last(event);
    if (!sent) return -1;
    for (const auto& [k, v] : sent->parameters)
      if (k == name) return v.longValue;
    return -1;
  }

  std::shared_ptr<contracts::RecordingEventSink> sink = std::make_shared<contracts::RecordingEventSink>();
  std::shared_ptr<FakeGame> game = std::make_shared<FakeGame>();
  FPSTracker* tracker = nullptr;
};

TEST_F(FpsTrackerTest, ASteadyEighteenInARaceReportsAverageAndCriticalCount) {
  game->mainChanged.Invoke(false);  // the game scene has loaded
  Run(45.2, 18);
  ASSERT_EQ(sink->Count("stats_fps"), 1);
  EXPECT_EQ(Param("stats_fps", "avg_fps"), 18);
  ASSERT_EQ(sink->Count("stats_critical_fps"), 1);
  // Samples at 12, 15, ... 45 s: the algorithm gives twelve in a 45-second window.
  EXPECT_EQ(Param("stats_critical_fps", "critical_fps_count"), 12);
  const auto& p = sink->Last("stats_fps")->parameters;
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].first, "avg_fps");
  EXPECT_EQ(p[1].second.stringValue, "GamePlay");
  EXPECT_EQ(p[2].second.stringValue, "High");
}

TEST_F(FpsTrackerTest, StartUpSceneSamplesButNeverCountsCritical) {
  game->starter = true;
  game->level.reset();
  // 15 fps is under the critical limit of 20, so the start-up flag alone keeps the critical count
  // at zero.
  Run(46, 15);
  EXPECT_EQ(sink->Count("stats_critical_fps"), 0);
  ASSERT_EQ(sink->Count("stats_fps"), 1);
  EXPECT_EQ(Param("stats_fps", "avg_fps"), 15);
  EXPECT_EQ(sink->Last("stats_fps")->parameters[2].second.stringValue, "NONE");
}

TEST_F(FpsTrackerTest, SubSceneDropsSamplesAndMainSceneReportsThem) {
  Run(30, 60);
  EXPECT_GT(tracker->Samples().size(), 2u);
  game->subLoaded.Invoke();
  EXPECT_TRUE(tracker->Samples().empty());
  EXPECT_EQ(sink->sent.size(), 0u);
  // The two runs add up to 60 s, but the sub-scene load restarted the send timer, so the 45 s
  // report is not due and the main-scene change triggers the only one.
  Run(30, 60);
  game->mainChanged.Invoke(false);
  EXPECT_EQ(sink->Count("stats_fps"), 1);
  EXPECT_EQ(Param("stats_fps", "avg_fps"), 60);
}

TEST_F(FpsTrackerTest, TwoSamplesAreKeptButTheCriticalCountIsSent) {
  Run(16.5, 10);  // samples at 12 and 15 s
  ASSERT_EQ(tracker->Samples().size(), 2u);
  tracker->FlushStats();
  EXPECT_EQ(sink->Count("stats_fps"), 0);
  // Two samples are too few for a mean and stay stored, while the critical count has no such
  // minimum and goes out.
  EXPECT_EQ(tracker->Samples().size(), 2u);
  EXPECT_EQ(Param("stats_critical_fps", "critical_fps_count"), 2);
}

TEST_F(FpsTrackerTest, ReportsFallingDuringALoadAreSentAfterIt) {
  game->mainChanged.Invoke(false);
  Run(30, 10);
  game->loading = true;  // the next scene starts loading, then the main scene changes
  game->mainChanged.Invoke(false);
  // Update returns at once while loading is set, so these 5 s add no samples and leave the two
  // held reports waiting.
  Run(5, 10);
  EXPECT_EQ(sink->sent.size(), 0u);
  game->loading = false;
  // One frame at 10 fps lasts 0.1 s, which is enough because Update sends held reports before it
  // measures anything.
  Run(0.1, 10);
  EXPECT_EQ(sink->Count("stats_fps"), 1);
  EXPECT_EQ(sink->Count("stats_critical_fps"), 1);
}

TEST_F(FpsTrackerTest, NoAnalyticsIsLogged) {
  tracker->SetServices(nullptr, game);
  tracker->SendFpsStats(30);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "_analyticsService is null"));
}

}  // namespace
}  // namespace services::fps
