/*
 * Plays whole races against fake services and checks what the player and the analytics would see.
 * The tests step frames by hand, move the race through the manager's public calls and then compare
 * the state with what the fakes recorded. Between them they cover the normal win, time running
 * out, pauses, refused quits, failed starts and level changes. Several tests start more than one
 * race, and they rewind the fake spawner in between so that the next race finds its car.
 */
#include <regex>

#include "race/states/tests/race_test_support.h"

namespace race::states::testing {
namespace {

TEST_F(RaceTest, FreeDriveFromLoadToAWonResultMovesTheSavedProgressOn) {
  // Starts as true so that the check below also fails when the event never fires.
  bool startSeenAtLoad = true;
  auto loaded = contracts::RaceEvents::OnLevelLoaded.SubscribeScoped([&](const contracts::RaceLevelContext&) {
    startSeenAtLoad = manager->CurrentStateId() == RaceStateType::StartState;
  });
  int started = 0;
  auto raceStarted = contracts::RaceEvents::OnRaceStarted.SubscribeScoped([&] { ++started; });
  records.controller = "AutoGasArrows";
  Start(RaceType::FreeDrive);

  EXPECT_FALSE(startSeenAtLoad);  // the level-loaded event comes before the start state
  EXPECT_EQ(State(), RaceStateType::StartState);
  EXPECT_TRUE(screens.WasHidden(contracts::RaceScreen::RaceLoadingScreen));
  ASSERT_EQ(props.spawned.size(), 1u);
  EXPECT_EQ(props.spawned[0].first, contracts::RacePropKind::FinishLine);
  EXPECT_TRUE(scene.levelReady);

  // Placed 20 waypoints behind its start, rolling at the run-up speed in its start gear.
  ASSERT_EQ(spawner.placements.size(), 1u);
  // Waypoint 80 at 5 units per waypoint is z = 400; 20 waypoints further on, the start itself is
  // waypoint 100.
  EXPECT_FLOAT_EQ(spawner.placements[0].z, 5.0f * 80);
  // 60 km/h is about 16.67 m/s. The next line expects the same value for z alone, so the car moves
  // straight along the z axis.
  EXPECT_NEAR(engine::Vec3::Magnitude(player.velocity), 60 * 0.277778f, 1e-3);
  EXPECT_NEAR(player.velocity.z, 60 * 0.277778f, 1e-3);
  EXPECT_GE(player.gear, 1);
  EXPECT_TRUE(player.centerLane);
  ASSERT_EQ(screens.popups.size(), 1u);
  EXPECT_FLOAT_EQ(screens.popups[0].first, 0.3f);
  // The 4 s start sequence less 1.5 s.
  EXPECT_FLOAT_EQ(screens.popups[0].second, 2.5f);

  // Driving camera at half of the 4 s start sequence, release at 3.4 s.
  Seconds(1.95);
  EXPECT_EQ(std::count(cameras.switches.begin(), cameras.switches.end(), contracts::GameCameraType::VehicleCameraType),
            0);
  // Takes the clock from 1.95 s to 2.05 s, across the 2 s mark, so the camera switch must fall in
  // this step and happen once.
  Seconds(0.1);
  EXPECT_EQ(std::count(cameras.switches.begin(), cameras.switches.end(), contracts::GameCameraType::VehicleCameraType),
            1);
  EXPECT_EQ(State(), RaceStateType::StartState);
  ASSERT_TRUE(RunUntil(RaceStateType::ProgressState, 120));
  // Release at 3.4 s plus two frames at 60 per second, with three frames of tolerance.
  EXPECT_NEAR(engine::Time::GetTime(), 3.4f + 2.0f / 60.0f, 0.05f);
  EXPECT_TRUE(player.autoInput);  // auto gas drives from here
  // The start state raises the event when it leaves for the progress state, so one race gives one
  // call.
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(screens.WasShown(contracts::RaceScreen::FreeDriveScreen));
  // The path and the dynamics are set up once per race; the pause test checks that a resume does
  // not repeat the dynamics part.
  EXPECT_EQ(player.path.resets, 1);
  EXPECT_EQ(player.dynamics.initialized, 1);

  Frames(10);
  EXPECT_EQ(State(), RaceStateType::ProgressState);
  CrossFinishLine();
  ASSERT_TRUE(RunUntil(RaceStateType::EndState, 3));
  EXPECT_EQ(player.dynamics.accumulated, 1);
  EXPECT_EQ(player.dynamics.reset, 1);

  const RecordedEvent* complete = analytics.Find("level_complete");
  ASSERT_NE(complete, nullptr);
  const std::vector<std::string> keys = {"race_id",
                                         "level_type",
                                         "level_name",
                                         "control",
                                         "score",
                                         "result",
                                         "car",
                                         "duration",
                                         "initial_time_finished",
                                         "additional_time",
                                         "rewards_total",
                                         "reward_detail",
                                         "fail_reason",
                                         "overtakes",
                                         "max_combo",
                                         "crash_number",
                                         "steering_stabilizer"};
  // Comparing vectors checks the order of the keys as well as their names.
  EXPECT_EQ(complete->Keys(), keys);
  EXPECT_EQ(complete->Text("level_type"), "FreeDrive");
  EXPECT_EQ(complete->Text("level_name"), "2.0");
  EXPECT_EQ(complete->Text("control"), "AutoGasArrows");
  EXPECT_EQ(complete->Text("result"), "Win");
  EXPECT_EQ(complete->Text("car"), "Hatchback");
  // No time limit ran out in this race; the time score test expects "1" here.
  EXPECT_EQ(complete->Text("initial_time_finished"), "0");
  EXPECT_EQ(complete->Text("steering_stabilizer"), "True");
  // The pattern of a random (version 4) UUID: the third group begins with 4, the fourth with 8, 9,
  // a or b, and capitals do not match.
  EXPECT_TRUE(std::regex_match(complete->Text("race_id"),
                               std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));

  // The victory screen after the 3 s end sequence; then the progress moves on.
  EXPECT_FALSE(screens.WasShown(contracts::RaceScreen::RaceVictoryScreen));
  // 2.9 s is just short of the end sequence; the 0.2 s step below crosses its end.
  Seconds(2.9);
  EXPECT_FALSE(screens.WasShown(contracts::RaceScreen::RaceVictoryScreen));
  Seconds(0.2);
  EXPECT_TRUE(screens.WasShown(contracts::RaceScreen::RaceVictoryScreen));
  EXPECT_TRUE(screens.WasHidden(contracts::RaceScreen::FreeDriveScreen));
  EXPECT_EQ(records.seriesName, "Progression");
  EXPECT_EQ(records.seriesIndex, 1);
  EXPECT_EQ(records.levelIndex, 2);
  EXPECT_FLOAT_EQ(screens.popups.back().second, 2.0f);

  // The cars brake down under the end camera.
  player.speedKmh = 50;
  // At 50 the input is full brake and at 20 a slight push forward, so the change lies somewhere
  // between the two speeds.
  Frames(1);
  EXPECT_EQ(player.vertical, -1);
  player.speedKmh = 20;
  Frames(1);
  EXPECT_FLOAT_EQ(player.vertical, 0.1f);

  auto quit = manager->QuitRace();
  ASSERT_TRUE(FramesUntil([&] { return quit.IsCompleted(); }, 5));
  EXPECT_EQ(State(), RaceStateType::UnloadState);
  // Cars, scene and end camera are each let go exactly once by the unload.
  EXPECT_EQ(spawner.releases, 1);
  EXPECT_EQ(scene.releases, 1);
  EXPECT_EQ(cameras.end.stops, 1);
}

TEST_F(RaceTest, TimeScoreTimeUpGoesThroughPreFailAndARewardedContinue) {
  // Two seconds and a target of 10 make the race miss both goals, which the fail reason at the end
  // depends on.
  context.levelData.raceData.timeLimit = 2;
  context.levelData.raceData.minScoreTarget = 10;
  Start(RaceType::TimeScore);
  ASSERT_TRUE(RunUntil(RaceStateType::ProgressState, 300));
  ASSERT_TRUE(RunUntil(RaceStateType::PreFailState, 200));
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_TRUE(screens.WasShown(contracts::RaceScreen::PreFailScreen));
  EXPECT_EQ(player.engineVolume, 0);
  ASSERT_NE(analytics.Find("level_initial_time_finish"), nullptr);
  // Copied by value, so the comparisons at the end of the test do not depend on the recorder's
  // storage while further events arrive.
  const RecordedEvent initial = *analytics.Find("level_initial_time_finish");
  const std::vector<std::string> keys = {"race_id", "level_type", "level_name", "control",     "source",
                                         "car",     "overtakes",  "max_combo",  "crash_number"};
  EXPECT_EQ(initial.Keys(), keys);
  EXPECT_EQ(initial.Text("level_type"), "TimeScore");
  EXPECT_EQ(initial.Text("source"), "Main");

  std::vector<int> ticks;
  // Subscribed before the continue, so the first tick, 3, cannot be missed.
  auto countdown = contracts::RaceEvents::OnCountdownTick.SubscribeScoped([&](int n) { ticks.push_back(n); });
  manager->ContinueWithRewardedAd();
  EXPECT_EQ(ads.lastPlacement, "fail_time");
  // The fake ad finishes within the call, so the countdown has begun without a frame in between.
  EXPECT_EQ(State(), RaceStateType::RaceCountdownState);
  ASSERT_NE(analytics.Find("level_additional_time_add"), nullptr);
  // The pre-fail has set the time scale to 0, so the length of the countdown has to be measured in
  // unscaled time.
  const float countdownStart = engine::Time::UnscaledTime();
  ASSERT_TRUE(RunUntil(RaceStateType::ProgressState, 200));
  EXPECT_NEAR(engine::Time::UnscaledTime() - countdownStart, 1.8f, 1.5f / 60.0f);
  EXPECT_EQ(ticks, (std::vector<int>{3, 2, 1, 0}));
  // Four ticks but three sounds: one of the ticks is silent.
  EXPECT_EQ(audio.SfxCount("sfx_warningTimerSound"), 3);
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_FLOAT_EQ(player.engineVolume, records.soundVolume);
  // The continue replaces the limit of 2 with 20, the same 20 that is reported as additional_time
  // below.
  EXPECT_FLOAT_EQ(manager->CurrentRace()->Timer.TimeLimit, 20);

  // The second time-up ends the race without another pre-fail.
  const auto preFailShows =
      std::count(screens.shown.begin(), screens.shown.end(), contracts::RaceScreen::PreFailScreen);
  // 21 seconds' worth of frames, one second more than the new limit.
  ASSERT_TRUE(RunUntil(RaceStateType::EndState, 60 * 21));
  EXPECT_EQ(std::count(screens.shown.begin(), screens.shown.end(), contracts::RaceScreen::PreFailScreen), preFailShows);
  // The second time-up must not send the event again.
  EXPECT_EQ(analytics.Count("level_initial_time_finish"), 1);
  const RecordedEvent* complete = analytics.Find("level_complete");
  ASSERT_NE(complete, nullptr);
  EXPECT_EQ(complete->Text("initial_time_finished"), "1");
  EXPECT_EQ(complete->Text("additional_time"), "20");
  EXPECT_EQ(complete->Text("result"), "Lose");
  // Both goals are named, because the score never reached the 10 it needed.
  EXPECT_EQ(complete->Text("fail_reason"), "time_target:1, score_target:1");
  // One race id across every event of the race.
  EXPECT_EQ(complete->Text("race_id"), initial.Text("race_id"));
  EXPECT_EQ(analytics.Find("level_additional_time_add")->Text("race_id"), initial.Text("race_id"));
}

TEST_F(RaceTest, PreFailWithoutAnAdServiceOrAnUnwatchedAdEndsTheRace) {
  // Variant 0 has no ad service; variant 1 has one whose ad earns no reward. Both must end the
  // same way.
  for (int variant = 0; variant < 2; ++variant) {
    services.ads = variant == 0 ? nullptr : &ads;
    ads.earn = false;
    // Cleared for each variant, because the check below expects exactly one toast.
    screens.toasts.clear();
    context.levelData.raceData.timeLimit = 1;
    Start(RaceType::TimeScore);
    ASSERT_TRUE(RunUntil(RaceStateType::PreFailState, 600));
    manager->ContinueWithRewardedAd();
    EXPECT_EQ(State(), RaceStateType::EndState) << variant;
    EXPECT_EQ(screens.toasts, (std::vector<std::string>{"Ad could not be loaded"})) << variant;
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(player.engineVolume, 0);  // giving up leaves the engines muted
    // Rewinds the fake spawner so that the second variant gets the player's car again.
    spawner.next = 0;
  }
}

TEST_F(RaceTest, GivingUpAtThePreFailRebuildsTheResultAndGrantsItOnce) {
  context.levelData.raceData.timeLimit = 1;
  Start(RaceType::TimeScore);
  ASSERT_TRUE(RunUntil(RaceStateType::PreFailState, 600));
  manager->GiveUpAtPreFail();
  EXPECT_EQ(State(), RaceStateType::EndState);
  EXPECT_TRUE(screens.WasHidden(contracts::RaceScreen::PreFailScreen));
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_TRUE(manager->CurrentRace()->Result.Reward.IsGranted);
  const int coins = records.coins;
  // The reward was already granted on the way to the end state, so a second Grant must leave the
  // coins alone.
  manager->CurrentRace()->Result.Reward.Grant(records);
  EXPECT_EQ(records.coins, coins);
}

TEST_F(RaceTest, QuitRaceIsRefusedUntilThePauseOrTheEnd) {
  context.levelData.raceData.timeLimit = 1;
  Make(RaceType::TimeScore);
  // The task is started but no frame is run yet, which keeps the machine in the load state for the
  // first check.
  startTask = manager->StartRace(context);
  // A refused quit finishes at once and leaves the state as it was. A failed ASSERT in here leaves
  // only the lambda, not the test.
  auto refusedIn = [&](const RaceStateType& expected) {
    ASSERT_EQ(State(), expected);
    auto quit = manager->QuitRace();
    EXPECT_TRUE(quit.IsCompleted()) << expected.EnumName();
    EXPECT_EQ(State(), expected) << expected.EnumName();
  };
  refusedIn(RaceStateType::LoadState);
  ASSERT_TRUE(FramesUntil([&] { return startTask.IsCompleted(); }, 30));
  refusedIn(RaceStateType::StartState);
  ASSERT_TRUE(RunUntil(RaceStateType::ProgressState, 300));
  refusedIn(RaceStateType::ProgressState);
  ASSERT_TRUE(RunUntil(RaceStateType::PreFailState, 300));
  refusedIn(RaceStateType::PreFailState);
  // The rewarded continue is how this test gets from the pre-fail into the countdown.
  manager->ContinueWithRewardedAd();
  refusedIn(RaceStateType::RaceCountdownState);
  manager->PauseRace();  // no pause during the countdown
  EXPECT_EQ(State(), RaceStateType::RaceCountdownState);
  ASSERT_TRUE(RunUntil(RaceStateType::ProgressState, 300));
  manager->PauseRace();
  ASSERT_EQ(State(), RaceStateType::PauseState);
  // The pause allows the unload, so this quit takes frames to finish instead of being refused.
  auto quit = manager->QuitRace();
  ASSERT_TRUE(FramesUntil([&] { return quit.IsCompleted(); }, 5));
  EXPECT_EQ(State(), RaceStateType::UnloadState);
  // Turned on before the second quit so that its refusal shows up in the log.
  manager->isDebugEnabled = true;
  // The unload state has no way out, not even to itself.
  auto again = manager->QuitRace();
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_TRUE(log.Contains("Could not change state to UnloadState"));
  // The message must use the plain state name, which RefusedTargetText supplies, and not the key's
  // full text.
  EXPECT_FALSE(log.Contains("RaceStateType_UnloadState"));
  // The refused second quit must not release the cars again.
  EXPECT_EQ(spawner.releases, 1);
}

TEST_F(RaceTest, PausesDuringTheRunUpAndTheRaceResumeWhereTheyWere) {
  context.levelData.raceData.timeLimit = 30;
  Start(RaceType::BeatTheClock);
  // One second in, the run-up is still short of both the camera switch at 2 s and the release at
  // 3.4 s.
  Seconds(1);
  manager->PauseRace();
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_TRUE(screens.WasShown(contracts::RaceScreen::LevelPauseScreen));
  manager->ResumeRace();
  EXPECT_EQ(State(), RaceStateType::StartState);  // straight back, no countdown
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  // On return from a pause the start state's entry stops at its first line, so nothing is set up
  // twice.
  EXPECT_EQ(audio.music.size(), 1u);  // the start music, camera and placement are not replayed
  EXPECT_EQ(spawner.placements.size(), 1u);

  // A tutorial pause during the run-up behaves the same.
  auto tutorial = manager->ChangeStateAsync(RaceStateType::TutorialPauseState);
  // This state's own id is PauseState; CurrentStateId is what tells the two apart.
  EXPECT_EQ(State(), RaceStateType::TutorialPauseState);
  manager->ResumeFromTutorialPause();
  EXPECT_EQ(State(), RaceStateType::StartState);
  EXPECT_EQ(spawner.placements.size(), 1u);

  ASSERT_TRUE(RunUntil(RaceStateType::ProgressState, 300));
  Seconds(1);
  const float remaining = manager->CurrentRace()->Timer.GetRemainingTime();
  manager->PauseRace();
  Seconds(5);  // the timer stands still in the pause
  manager->ResumeRace();
  // Unlike the run-up, a paused race comes back through the countdown.
  EXPECT_EQ(State(), RaceStateType::RaceCountdownState);
  ASSERT_TRUE(RunUntil(RaceStateType::ProgressState, 200));
  Frames(1);
  // Only the one frame after the countdown may have come off the timer; neither the 5 s pause nor
  // the countdown counts.
  EXPECT_NEAR(manager->CurrentRace()->Timer.GetRemainingTime(), remaining - 1.0f / 60.0f, 0.02f);

  // A tutorial pause in the race resumes straight into it.
  auto again = manager->ChangeStateAsync(RaceStateType::TutorialPauseState);
  manager->ResumeFromTutorialPause();
  EXPECT_EQ(State(), RaceStateType::ProgressState);
  EXPECT_EQ(player.dynamics.initialized, 1);  // the trackers and dynamics were not set up again
}

TEST_F(RaceTest, AFailedLoadStillHidesTheLoadingScreen) {
  spawner.cars.clear();  // the player's car cannot be made
  Make(RaceType::FreeDrive);
  startTask = manager->StartRace(context);
  ASSERT_TRUE(FramesUntil([&] { return startTask.IsCompleted(); }, 10));
  EXPECT_TRUE(startTask.IsFaulted());
  EXPECT_TRUE(screens.WasHidden(contracts::RaceScreen::RaceLoadingScreen));
  // The failure stays in the task until Result() is called, which throws it again.
  EXPECT_THROW(startTask.Result(), engine::InvalidOperationError);
}

TEST_F(RaceTest, ARaceTypeWithoutAModeFailsTheStartAndStillHidesTheLoadingScreen) {
  // A value outside the known race types, for which the factory returns no mode.
  Make(static_cast<RaceType>(41));
  startTask = manager->StartRace(context);
  ASSERT_TRUE(FramesUntil([&] { return startTask.IsCompleted(); }, 10));
  EXPECT_TRUE(startTask.IsFaulted());
  EXPECT_TRUE(screens.WasHidden(contracts::RaceScreen::RaceLoadingScreen));
  try {
    startTask.Result();
    // Reached only when Result() does not throw.
    FAIL() << "41 is no race type";
  } catch (const engine::ArgumentError& e) {
    EXPECT_NE(std::string(e.what()).find("race type 41 has no race mode"), std::string::npos) << e.what();
  }
  // Nothing was started: the machine has no state and quitting does nothing.
  EXPECT_EQ(manager->CurrentRace(), nullptr);
  auto quit = manager->QuitRace();
  EXPECT_TRUE(quit.IsCompleted());
  // Ticking a machine that has no state must do no harm.
  Frames(2);
}

TEST_F(RaceTest, WithoutRaceCamerasTheCarsGoAtOnceAndTheResultStillFollows) {
  // Without a race camera the start state releases the cars while it is still being entered, so
  // the race is in progress as soon as Start returns.
  cameras.hasCameras = false;
  services.traffic = nullptr;  // a level without traffic
  Start(RaceType::FreeDrive);
  EXPECT_EQ(State(), RaceStateType::ProgressState);
  // The objective popup comes after that early return and is never asked for.
  EXPECT_TRUE(screens.popups.empty());
  CrossFinishLine();
  ASSERT_TRUE(RunUntil(RaceStateType::EndState, 3));
  // With no end sequence to wait for, two frames are enough where the first test needed 3 s.
  Frames(2);
  EXPECT_TRUE(screens.WasShown(contracts::RaceScreen::RaceVictoryScreen));
}

TEST_F(RaceTest, WinningTheLastLevelOfASeriesMovesToTheLoopSeriesUnderItsName) {
  FakeTraffic traffic;
  services.traffic = &traffic;
  context.levelIndex = 8;  // the last of nine
  // The 4 completed before plus the nine levels of this series make the 13 expected below.
  records.completedBeforeLoop = 4;
  Start(RaceType::FreeDrive);
  EXPECT_EQ(traffic.created, 1);
  ASSERT_TRUE(RunUntil(RaceStateType::ProgressState, 300));
  CrossFinishLine();
  ASSERT_TRUE(RunUntil(RaceStateType::EndState, 3));
  // A little more than the 3 s end sequence, after which the progress moves on.
  Seconds(3.2);
  EXPECT_EQ(records.seriesName, "Loop");
  EXPECT_EQ(records.seriesIndex, 2);
  // The new series begins at its first level; indices count from 0.
  EXPECT_EQ(records.levelIndex, 0);
  EXPECT_EQ(records.loopCount, 1);
  EXPECT_EQ(records.completedBeforeLoop, 13);
  auto quit = manager->QuitRace();
  Frames(2);
  EXPECT_EQ(traffic.destroyed, 1);
}

TEST_F(RaceTest, ALostOrNonProgressionRaceLeavesTheProgressAndTheTenthLevelReportsItself) {
  // Index 9 is the tenth level, which is what the attribution event at the end is about.
  context.levelIndex = 9;
  context.isProgressionLevel = false;
  Start(RaceType::FreeDrive);
  ASSERT_TRUE(RunUntil(RaceStateType::ProgressState, 300));
  CrossFinishLine();
  ASSERT_TRUE(RunUntil(RaceStateType::EndState, 3));
  Seconds(3.2);
  EXPECT_EQ(records.saves, 1);  // only the coins
  // Still empty: a race outside the progression must not write a series, even when it is won.
  EXPECT_EQ(records.seriesName, "");
  // The event is sent although the level is not part of the progression.
  EXPECT_EQ(attribution.Count("complete_level10"), 1);
}

TEST_F(RaceTest, ReloadAndNextRaceTouchNothingOfTheDisposedManager) {
  Start(RaceType::FreeDrive);
  // Destroys the manager in the middle of its own ReloadRace, as a real level load can. The
  // coroutine must then finish without reading a member.
  loader.onLoad = [&] { manager.reset(); };
  auto reload = manager->ReloadRace(3);
  EXPECT_TRUE(reload.IsCompleted());
  EXPECT_FALSE(reload.IsFaulted());
  EXPECT_EQ(loader.lastRestart, 3);
  EXPECT_EQ(manager, nullptr);

  // The first manager is gone, so a new race is started from the same fakes to test LoadNextRace.
  spawner.next = 0;
  Start(RaceType::FreeDrive);
  auto next = manager->LoadNextRace();
  EXPECT_TRUE(next.IsCompleted());
  EXPECT_EQ(loader.nexts, 1);
}

TEST_F(RaceTest, EachRaceGetsItsOwnLowerCaseId) {
  Start(RaceType::FreeDrive);
  const std::string first = manager->CurrentRace()->RaceId;
  spawner.next = 0;
  Start(RaceType::FreeDrive);
  const std::string second = manager->CurrentRace()->RaceId;
  EXPECT_NE(first, second);
  for (const std::string& id : {first, second}) {
    // 32 hex digits and 4 hyphens.
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(id, [&] {
      std::string lower = id;
      // The cast to unsigned char matters because tolower is undefined for negative values other
      // than EOF.
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return lower;
    }());
  }
}

}  // namespace
}  // namespace race::states::testing
