#include <gtest/gtest.h>

#include "engine/jobs/job_system.h"
#include "traffic/movement/adaptive_job_mode.h"

using engine::jobs::JobMode;
using traffic::movement::AdaptiveJobMode;

namespace {
// Runs n steps where each form costs what the given function says; returns the parallel share.
template <class Cost>
double Steps(AdaptiveJobMode& chooser, int n, Cost cost) {
  int parallel = 0;
  for (int i = 0; i < n; ++i) {
    const JobMode m = chooser.Next(10000);
    parallel += m == JobMode::Parallel ? 1 : 0;
    chooser.Record(m, cost(m));
  }
  return static_cast<double>(parallel) / n;
}
}  // namespace

TEST(AdaptiveJobMode, SmallJobsStayInlineAndTheCheaperFormWinsWithRareProbes) {
  AdaptiveJobMode chooser;
  EXPECT_EQ(chooser.Next(100), JobMode::Serial);
  // Parallel is three times cheaper: nearly every step goes parallel.
  EXPECT_GT(Steps(chooser, 2000, [](JobMode m) { return m == JobMode::Parallel ? 50e-6 : 150e-6; }), 0.95);
  // Conditions turn (workers asleep, a busy machine): it moves back inline and stays there.
  AdaptiveJobMode idle;
  EXPECT_LT(Steps(idle, 2000, [](JobMode m) { return m == JobMode::Parallel ? 300e-6 : 150e-6; }), 0.05);
  EXPECT_LT(Steps(chooser, 200, [](JobMode m) { return m == JobMode::Parallel ? 300e-6 : 150e-6; }), 0.2);
  EXPECT_LT(Steps(chooser, 2000, [](JobMode m) { return m == JobMode::Parallel ? 300e-6 : 150e-6; }), 0.02);
}

TEST(AdaptiveJobMode, AProbeBurstJudgesParallelByItsWarmRun) {
  AdaptiveJobMode chooser;
  int inBurst = 0;
  // The first parallel run of a burst pays for waking the workers; later ones are cheap.
  const double share = Steps(chooser, 2000, [&](JobMode m) {
    if (m != JobMode::Parallel) {
      inBurst = 0;
      return 150e-6;
    }
    return inBurst++ == 0 ? 400e-6 : 50e-6;
  });
  EXPECT_GT(share, 0.9);
}

TEST(AdaptiveJobMode, AForcedModeIsKept) {
  engine::jobs::JobSystem::SetMode(JobMode::Serial);
  AdaptiveJobMode chooser;
  EXPECT_EQ(chooser.Next(100000), JobMode::Serial);
  engine::jobs::JobSystem::SetMode(JobMode::Auto);
}
