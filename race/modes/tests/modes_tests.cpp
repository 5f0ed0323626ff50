/*
 * Plays the race modes against fake vehicles, audio and records. A test first fills the context
 * and the car list, then calls Make, which builds the mode and its trackers from them; level data
 * changed later doesn't reach the mode. The test then advances frames, feeds in track data, asks
 * IsFinished and calls Finish to check outcome, reasons and pay. Track data gets in by two ways:
 * SetTrackData replaces what the mode reads at once, while edits to LiveData need a Tick before
 * the mode can see them.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/time.h"
#include "engine/testing/world_fixture.h"
#include "race/contracts/race_screens.h"
#include "race/modes/race_modes.h"
#include "race/testing/race_fakes.h"

namespace race::modes {
namespace {

using namespace race::testing;

// One mode over a player car and its tracker, with the clock driven frame by frame.
class ModeTest : public engine::testing::WorldFixture {
 protected:
  ModeTest() {
    vehicles.all = {&player};
    vehicles.active = &player;
    context.levelData.raceData.timeLimit = 30;
  }
  // Can be called again within a test: it then replaces mode and trackers, while the fakes and
  // their counts stay. No settings are passed, so Initialize falls back to the default
  // RaceSettings.
  void Make(contracts::RaceType type) {
    context.levelData.raceData.raceType = type;
    mode = factory.Create(type);
    RaceModeServices services;
    services.vehicles = &vehicles;
    services.audio = &audio;
    services.records = &records;
    services.economy = &economy;
    mode->Initialize(services, context);
    trackers = std::make_unique<tracking::RaceTrackerMap>();
    // Each car needs its tracker before BindTrackers, because ranked modes build their ranking
    // from the map there.
    for (auto* car : vehicles.all) trackers->Add(*car).Initialize(context);
    mode->BindTrackers(trackers.get());
  }
  tracking::RaceVehicleTracker& PlayerTracker() { return *trackers->Find(&player); }
  void SetPlayer(const VehicleTrackData& data) { PlayerTracker().SetTrackData(data); }
  // Frames until the mode reports the race over; the count of frames taken.
  int RunUntilFinished(int maxFrames = 10000) {
    for (int i = 1; i <= maxFrames; ++i) {
      Frames(1);
      if (mode->IsFinished()) return i;
    }
    return -1;
  }

  RaceModeFactory factory;
  FakeVehicle player;
  FakeVehicleService vehicles;
  FakeAudio audio;
  FakeRecords records;
  RaceEconomyData economy;
  RaceLevelContext context;
  std::unique_ptr<RaceModeBase> mode;
  std::unique_ptr<tracking::RaceTrackerMap> trackers;
};

TEST_F(ModeTest, EveryRaceTypeHasAModeAndItsOwnResultScreen) {
  struct Case {
    contracts::RaceType type;
    const char* mode;
  };
  const Case cases[] = {
      {contracts::RaceType::None, "FreeDriveRaceMode"},
      {contracts::RaceType::BeatTheClock, "BeatTheClockRaceMode"},
      {contracts::RaceType::CatchAndBreak, "CatchAndBreakRaceMode"},
      {contracts::RaceType::CheckpointChase, "CheckpointChaseRaceMode"},
      {contracts::RaceType::RiskItAll, "RiskItAllRaceMode"},
      {contracts::RaceType::PaceKeeper, "PaceKeeperRaceMode"},
      {contracts::RaceType::ClassicRace, "ClassicRaceMode"},
      {contracts::RaceType::KnockOut, "KnockOutRaceMode"},
      {contracts::RaceType::FreeDrive, "FreeDriveRaceMode"},
      {contracts::RaceType::TimeScore, "TimeScoreRaceMode"},
  };
  std::set<contracts::RaceScreen> screens;
  for (const Case& c : cases) {
    auto made = factory.Create(c.type);
    ASSERT_NE(made, nullptr) << c.mode;
    // typeid names differ between compilers and may be mangled or carry the namespace, so the
    // class name is only searched for.
    EXPECT_NE(std::string(typeid(*made).name()).find(c.mode), std::string::npos) << c.mode;
    if (c.type != contracts::RaceType::None) screens.insert(contracts::ResultScreenFor(c.type));
  }
  EXPECT_EQ(screens.size(), 9u);  // every played type maps to a screen of its own
  EXPECT_EQ(contracts::ResultScreenFor(contracts::RaceType::None),
            contracts::ResultScreenFor(contracts::RaceType::FreeDrive));
  EXPECT_EQ(factory.Create(static_cast<contracts::RaceType>(42)), nullptr);
}

TEST_F(ModeTest, BeatTheClockLosesWhenTheLineIsCrossedInTheTimeUpFrame) {
  context.levelData.raceData.timeLimit = 1.0f;
  Make(contracts::RaceType::BeatTheClock);
  // Run to the frame in which the time runs out and cross the line in it.
  while (true) {
    Frames(1);
    // Leaves the loop before IsFinished ticks the timer in this frame, so the next call finds the
    // time up and the line crossed together.
    if (engine::Time::GetTime() - mode->Timer.StartTime >= 1.0f) break;
    ASSERT_FALSE(mode->IsFinished());
  }
  VehicleTrackData crossed;
  crossed.HasCrossedFinishLine = true;
  SetPlayer(crossed);
  ASSERT_TRUE(mode->IsFinished());
  EXPECT_TRUE(mode->Timer.IsTimeUp);
  mode->Finish(context);
  EXPECT_LE(mode->Result.RemainingTime, 0);
  EXPECT_EQ(mode->Result.Outcome, RaceOutcome::Lose);
}

TEST_F(ModeTest, BeatTheClockWinsInTime) {
  Make(contracts::RaceType::BeatTheClock);
  Frames(60);
  VehicleTrackData crossed;
  crossed.HasCrossedFinishLine = true;
  SetPlayer(crossed);
  ASSERT_TRUE(mode->IsFinished());
  mode->Finish(context);
  EXPECT_EQ(mode->Result.Outcome, RaceOutcome::Win);
}

TEST_F(ModeTest, CheckpointChaseAddsTheLimitPerCheckpointOnceAndWinsAtTheLast) {
  context.levelData.raceData.checkpoints.resize(3);
  Make(contracts::RaceType::CheckpointChase);
  EXPECT_FALSE(mode->IsFinished());
  VehicleTrackData data;
  data.PassedCheckpointCount = 1;
  SetPlayer(data);
  EXPECT_FALSE(mode->IsFinished());
  EXPECT_FALSE(mode->IsFinished());  // the same count adds nothing more
  EXPECT_FLOAT_EQ(mode->Timer.TimeLimit, 60);
  data.PassedCheckpointCount = 3;  // two at once: one bonus per change
  SetPlayer(data);
  EXPECT_TRUE(mode->IsFinished());
  // The count went from 1 to 3, and 3 also meets the number of checkpoints, so the same call adds
  // 30 to the 60 and ends the race.
  EXPECT_FLOAT_EQ(mode->Timer.TimeLimit, 90);
  mode->Finish(context);
  EXPECT_EQ(mode->Result.Outcome, RaceOutcome::Win);
}

TEST_F(ModeTest, CheckpointChaseRunningOutOfTimeLoses) {
  context.levelData.raceData.checkpoints.resize(3);
  context.levelData.raceData.timeLimit = 0.5f;
  Make(contracts::RaceType::CheckpointChase);
  EXPECT_GT(RunUntilFinished(), 0);
  mode->Finish(context);
  EXPECT_EQ(mode->Result.Outcome, RaceOutcome::Lose);
}

TEST_F(ModeTest, RiskItAllAddsBonusPerOvertakeFrame) {
  context.levelData.raceData.overtakeBonusSeconds = 5;
  Make(contracts::RaceType::RiskItAll);
  VehicleTrackData data;
  data.HasNewOvertake = true;  // two overtakes in one frame still read as one new-overtake tick
  SetPlayer(data);
  EXPECT_FALSE(mode->IsFinished());
  EXPECT_FLOAT_EQ(mode->Timer.TimeLimit, 35);
}

// At 60 frames a second the cooldown lasts about 60 frames. The slow stretches of 40 and 50 frames
// make 90 together, so the second can only stay unfinished if the new drop restarted the timer. Up
// to 30 more frames take it past the cooldown, and the race ends below the minimum: lost.
TEST_F(ModeTest, PaceKeeperCooldownRestartsOnEveryDropAndEndsWhenItRunsOut) {
  context.levelData.raceData.paceCooldown = 1.0f;
  context.levelData.raceData.minimumSpeedLimit = 50;
  Make(contracts::RaceType::PaceKeeper);
  EXPECT_FLOAT_EQ(mode->GetInitialSpeed(), 50);
  VehicleTrackData data;
  data.CurrentSpeed = 60;
  SetPlayer(data);
  EXPECT_FALSE(mode->IsFinished());
  data.CurrentSpeed = 40;
  SetPlayer(data);
  for (int i = 0; i < 40; ++i) {  // below for 2/3 of the cooldown
    Frames(1);
    ASSERT_FALSE(mode->IsFinished());
  }
  data.CurrentSpeed = 60;
  SetPlayer(data);
  // This call matters: it lets the mode see the car above the minimum, without which the next slow
  // frame wouldn't count as a new drop.
  EXPECT_FALSE(mode->IsFinished());
  data.CurrentSpeed = 40;
  SetPlayer(data);
  for (int i = 0; i < 50; ++i) {  // a fresh full cooldown
    Frames(1);
    ASSERT_FALSE(mode->IsFinished()) << i;
  }
  EXPECT_GT(RunUntilFinished(30), 0);
  mode->Finish(context);
  EXPECT_EQ(mode->Result.Outcome, RaceOutcome::Lose);
}

TEST_F(ModeTest, ClassicRaceStartsOpponentsRanksAndReportsTheClock) {
  FakeVehicle opponent, noDriver;
  opponent.hasAI = true;
  player.position = {0, 0, 10};
  opponent.position = {0, 0, 20};
  vehicles.all = {&player, &opponent, &noDriver};
  context.levelData.raceData.finishLineTransformData.position = {0, 0, 100};
  Make(contracts::RaceType::ClassicRace);
  EXPECT_EQ(opponent.aiStarts, 1);
  EXPECT_TRUE(log.Contains("VehicleAIBehaviour not found on vehicle"));
  EXPECT_FALSE(player.dynamics.comboClips);
  Frames(30);
  // The race clock adds one frame's time per call, not per frame passed: these 30 calls and the
  // finishing one give the 31/60 seconds checked below.
  for (int i = 0; i < 30; ++i) mode->IsFinished();
  for (const auto& t : trackers->All()) t->Tick();
  // The crossing is written to the live data, and the mode sees it after the Tick. The Tick after
  // IsFinished then publishes the new ranking for Finish to read.
  trackers->Find(&player)->LiveData().HasCrossedFinishLine = true;
  for (const auto& t : trackers->All()) t->Tick();
  ASSERT_TRUE(mode->IsFinished());
  for (const auto& t : trackers->All()) t->Tick();
  mode->Finish(context);
  // The player stands behind the opponent, at 10 against 20, yet being over the line puts it
  // first.
  EXPECT_EQ(mode->Result.Outcome, RaceOutcome::Win);
  EXPECT_EQ(mode->Result.RacerCount, 3);
  EXPECT_EQ(mode->Result.FailReason, "1v1_lost:0");
  EXPECT_NEAR(mode->Result.Duration, 31.0f / 60.0f, 1e-4);
  EXPECT_EQ(opponent.aiStops, 1);
}

TEST_F(ModeTest, AClassicRaceLostToOneOpponentSaysSo) {
  FakeVehicle opponent;
  opponent.hasAI = true;
  player.position = {0, 0, 10};
  opponent.position = {0, 0, 40};  // ahead at the line
  vehicles.all = {&player, &opponent};
  context.levelData.raceData.finishLineTransformData.position = {0, 0, 100};
  Make(contracts::RaceType::ClassicRace);
  trackers->Find(&opponent)->LiveData().HasCrossedFinishLine = true;  // the opponent is first over the line
  for (const auto& t : trackers->All()) t->Tick();
  // Ranks the opponent while it is the only one over the line, before the player crosses too.
  mode->IsFinished();
  player.position = {0, 0, 100};
  trackers->Find(&player)->LiveData().HasCrossedFinishLine = true;
  for (const auto& t : trackers->All()) t->Tick();
  ASSERT_TRUE(mode->IsFinished());
  for (const auto& t : trackers->All()) t->Tick();
  mode->Finish(context);
  EXPECT_EQ(mode->Result.Outcome, RaceOutcome::Lose);
  EXPECT_EQ(mode->Result.RacerCount, 2);
  EXPECT_EQ(mode->Result.FailReason, "1v1_lost:1");
  EXPECT_EQ(mode->Result.Position, 2);
  EXPECT_EQ(opponent.aiStops, 1);
}

// Four cars run three checkpoints. At stage 0 car c stays behind and is out; at stage 1 it is car
// b; when the player reaches 3, car a is alone at 2 and goes as well. The same call sees the
// player at the third checkpoint, so the race ends as a win.
TEST_F(ModeTest, KnockOutDropsTheLastCarAtEachStageAndThePlayerWinsAtTheLastCheckpoint) {
  FakeVehicle a, b, c;
  for (auto* car : {&a, &b, &c}) car->hasAI = true;
  vehicles.all = {&player, &a, &b, &c};
  context.levelData.raceData.checkpoints.resize(3);
  Make(contracts::RaceType::KnockOut);
  auto* km = static_cast<KnockOutRaceMode*>(mode.get());
  auto pass = [&](FakeVehicle& car, int count) {
    VehicleTrackData d;
    d.PassedCheckpointCount = count;
    trackers->Find(&car)->SetTrackData(d);
  };
  EXPECT_FALSE(mode->IsFinished());
  pass(player, 1), pass(a, 1), pass(b, 1);  // c is the last at 0
  EXPECT_FALSE(mode->IsFinished());
  EXPECT_EQ(km->Stage(), 1);
  EXPECT_EQ(km->RemainingCars().size(), 3u);
  EXPECT_EQ(c.aiStops, 1);
  pass(player, 2), pass(a, 2);
  EXPECT_FALSE(mode->IsFinished());
  EXPECT_EQ(b.aiStops, 1);
  pass(player, 3);
  EXPECT_TRUE(mode->IsFinished());
  mode->Finish(context);
  EXPECT_EQ(mode->Result.Outcome, RaceOutcome::Win);
}

// With one car the knockout step is skipped. Otherwise the player would be the only one at count 0
// and out on the first call.
TEST_F(ModeTest, KnockOutWithoutOpponentsRacesTheCheckpoints) {
  context.levelData.raceData.checkpoints.resize(2);
  Make(contracts::RaceType::KnockOut);
  EXPECT_FALSE(mode->IsFinished());
  VehicleTrackData d;
  d.PassedCheckpointCount = 2;
  SetPlayer(d);
  EXPECT_TRUE(mode->IsFinished());
  mode->Finish(context);
  EXPECT_EQ(mode->Result.Outcome, RaceOutcome::Win);
}

TEST_F(ModeTest, TimeScoreWinAndFailReasonAgreeAtTheTarget) {
  context.levelData.raceData.minScoreTarget = 100;
  struct Case {
    float score;
    RaceOutcome outcome;
    const char* reason;
  };
  for (const Case& c : {Case{150, RaceOutcome::Win, "time_target:0, score_target:0"},
                        Case{100, RaceOutcome::Lose, "time_target:0, score_target:1"},
                        Case{50, RaceOutcome::Lose, "time_target:0, score_target:1"}}) {
    // A new mode and timer for each case; no frame passes, so the time can't be up and the score
    // alone decides.
    Make(contracts::RaceType::TimeScore);
    VehicleTrackData d;
    d.HasCrossedFinishLine = true;
    d.TotalScoreGained = c.score;
    SetPlayer(d);
    ASSERT_TRUE(mode->IsFinished());
    EXPECT_FALSE(mode->CanPreFail());
    mode->Finish(context);
    EXPECT_EQ(mode->Result.Outcome, c.outcome) << c.score;
    EXPECT_EQ(mode->Result.FailReason, c.reason) << c.score;
  }
  EXPECT_GE(audio.SfxCount("sfx_finishLineCross"), 1);
}

TEST_F(ModeTest, TimeScoreTimeUpAsksForAPreFailAndAContinueRestartsTheTimer) {
  context.levelData.raceData.timeLimit = 0.5f;
  Make(contracts::RaceType::TimeScore);
  EXPECT_GT(RunUntilFinished(), 0);
  EXPECT_TRUE(mode->CanPreFail());
  mode->Finish(context);
  // The player neither crossed the line nor scored, and a score has to be above the target, so
  // both parts read 1.
  EXPECT_EQ(mode->Result.FailReason, "time_target:1, score_target:1");
  mode->OnPreFailContinue();
  EXPECT_FALSE(mode->Timer.IsTimeUp);
  // The default durationAddedAfterPreFail, which replaces the level's 0.5 seconds instead of
  // adding to them.
  EXPECT_FLOAT_EQ(mode->Timer.TimeLimit, 20);
  EXPECT_FALSE(mode->IsFinished());
}

TEST_F(ModeTest, RewardPartsRoundHalfToEvenAndGrantOnce) {
  EXPECT_EQ(contracts::RewardPart(2.5f, 1, 1), 2);
  EXPECT_EQ(contracts::RewardPart(3.5f, 1, 1), 4);
  // The third value is the reward key: 1.25 x 2 = 2.5 goes down to 2, and below 0.7 x 5 = 3.5 goes
  // up to 4, each to the even neighbour.
  EXPECT_EQ(contracts::RewardPart(1.25f, 2, 1), 2);
  EXPECT_EQ(contracts::RewardPart(0.7f, 1, 5), 4);

  economy._totalOvertakesMultiplier = 0.5f;    // 5 overtakes x 0.5 x level 1 = 2.5 -> 2
  economy._maxOvertakeComboMultiplier = 0.5f;  // 7 x 0.5 = 3.5 -> 4
  economy._levelRewards[1] = 10;
  context.levelData.raceData.minScoreTarget = 0;
  Make(contracts::RaceType::TimeScore);
  player.dynamics.overtakes = 5;
  player.dynamics.combo = 7;
  player.dynamics.score = 10;
  PlayerTracker().LiveData().HasCrossedFinishLine = true;
  PlayerTracker().Tick();
  ASSERT_TRUE(mode->IsFinished());
  mode->Finish(context);
  const auto& reward = mode->Result.Reward;
  EXPECT_EQ(reward.OvertakeReward, 2);
  EXPECT_EQ(reward.ComboReward, 4);
  EXPECT_EQ(reward.SuccessReward, 10);
  EXPECT_EQ(reward.Detail, "distance:0_speed:0_overtake:2_combo:4_success:10");

  contracts::RaceRewardData granted = reward;
  granted.Grant(records);
  granted.Grant(records);
  // 2 + 4 + 10 = 16, paid once although Grant ran twice.
  EXPECT_EQ(records.coins, 16);
  granted.BonusMultiplier = 2;
  granted.GrantBonus(records);
  granted.GrantBonus(records);
  EXPECT_EQ(records.coins, 32);

  contracts::RaceRewardData odd;
  odd.DistanceReward = 99.9f;
  odd.Grant(records);
  // 32 + 99 = 131: the fraction of 99.9 is dropped, not rounded up.
  EXPECT_EQ(records.coins, 131);
}

TEST_F(ModeTest, TheRewardKeyAddsTheLoopStartOnceTheSeriesLooped) {
  economy._levelRewards[3] = 5;
  economy._levelRewards[13] = 50;
  context.levelIndex = 2;
  context.loopStartLevelIndex = 10;
  Make(contracts::RaceType::ClassicRace);
  PlayerTracker().LiveData().HasCrossedFinishLine = true;
  PlayerTracker().Tick();
  mode->IsFinished();
  // Publishes the rank that IsFinished worked out. Without first place the race would count as
  // lost and SuccessReward would be 0.
  PlayerTracker().Tick();
  mode->Finish(context);
  EXPECT_EQ(mode->Result.Reward.SuccessReward, 5);
  records.loopCount = 1;
  // Finish starts from a new Result, so it can run again; the key is now 2 + 1 + 10 = 13 instead
  // of 3.
  mode->Finish(context);
  EXPECT_EQ(mode->Result.Reward.SuccessReward, 50);
}

TEST_F(ModeTest, ARaceEndingBeforeTheCarMovedHasAnEmptyResult) {
  Make(contracts::RaceType::FreeDrive);
  // Called without a frame, a Tick or IsFinished before it. FreeDrive wins without looking at any
  // data, and the base CreateReward returns an empty reward.
  mode->Finish(context);
  EXPECT_EQ(mode->Result.Outcome, RaceOutcome::Win);
  EXPECT_EQ(mode->Result.CrashCount, 0);
  EXPECT_EQ(mode->Result.Reward.GetTotal(), 0);
}

}  // namespace
}  // namespace race::modes
