/*
 * Wires one race out of fakes on a generated road, so a test can pick a race type, start it and
 * step frames to a wanted state. The constructor passes the fakes by pointer into the service
 * bundle and fills the level context. Make builds a manager over them and ticks it from an Update
 * hook; Start does the same and then runs StartRace to its end. Tests steer the race by changing
 * fields of the fakes between frames.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/testing/world_fixture.h"
#include "race/states/race_state_manager.h"
#include "race/testing/race_fakes.h"

namespace race::states::testing {

using namespace race::testing;
using contracts::RaceStateType;
using contracts::RaceType;

// One race of a generated straight level: start at waypoint 100 of lane 0, the line at 300.
class RaceTest : public engine::testing::WorldFixture {
 protected:
  RaceTest() : road(MakeRoad(400, 5.0f)) {
    player.name = "player";
    player.path.road = road.get();
    spawner.service = &vehicles;
    // Only the player's car is prepared; a test with opponents lists their cars too, or their
    // spawns yield null.
    spawner.cars = {&player};
    services.vehicles = &vehicles;
    services.spawner = &spawner;
    services.screens = &screens;
    services.cameras = &cameras;
    services.audio = &audio;
    services.records = &records;
    services.levelLoader = &loader;
    services.props = &props;
    services.scene = &scene;
    services.ads = &ads;
    services.analytics = &analytics;
    services.attribution = &attribution;
    cameras.end.duration = 3;

    context.mainRoadData = road.get();
    context.playerVehicleId = "Hatchback";
    context.levelIndex = 1;
    context.seriesIndex = 1;
    context.seriesName = "Progression";
    context.seriesLevelCount = 9;
    context.loopSeriesIndex = 2;
    context.loopSeriesName = "Loop";
    context.tutorialSeriesIndex = 0;
    context.isProgressionLevel = true;
    auto& level = context.levelData;
    level.levelName = "Progression_1";
    level.mainPlayerStartPosition.laneIndex = 0;
    level.mainPlayerStartPosition.waypointIndex = 100;
    // Waypoints lie 5 apart along z, so waypoint 100 is at 100 * 5 = 500 and the line's waypoint
    // 300 at 1500. Index and position must change together.
    level.mainPlayerStartPosition.position = {0, 0, 500};
    level.raceData.finishLineTransformData.position = {0, 0, 1500};
    level.raceData.finishLineTransformData.waypointIndex = 300;
  }
  ~RaceTest() override {
    // The hook captures this and reads manager, so it goes before either is torn down. The time
    // scale is set statically and would otherwise carry over into the next test.
    if (_hook) world->RemoveHook(_hook);
    manager.reset();
    engine::Time::SetTimeScale(1);
  }

  void Make(RaceType type) {
    context.levelData.raceData.raceType = type;
    // A test may start several races; without this the old hook would also tick the new manager,
    // twice a frame.
    if (_hook) world->RemoveHook(_hook);
    manager = std::make_unique<RaceStateManager>(services);
    _hook = world->AddHook(engine::LoopHook::Update, [this] {
      if (manager) manager->Tick();
    });
  }
  // Starts the race and drives frames until StartRace completed.
  void Start(RaceType type) {
    Make(type);
    startTask = manager->StartRace(context);
    ASSERT_TRUE(FramesUntil([&] { return startTask.IsCompleted(); }, 30));
  }
  [[nodiscard]] RaceStateType State() const { return manager->CurrentStateId(); }
  bool RunUntil(const RaceStateType& state, int maxFrames = 2000) {
    return FramesUntil([&] { return State() == state; }, maxFrames);
  }
  // Needs a running manager that already tracks the player, as both pointers are dereferenced.
  tracking::RaceVehicleTracker& PlayerTracker() { return *manager->Trackers()->Find(&player); }
  // Sets the flag RaceRankingService reads; the car itself does not move.
  void CrossFinishLine() { PlayerTracker().LiveData().HasCrossedFinishLine = true; }

  // Declared before the car and the context that point into it, so it is destroyed after them.
  std::unique_ptr<traffic::roads::RoadData> road;
  FakeVehicle player;
  FakeVehicleService vehicles;
  FakeSpawner spawner;
  FakeScreens screens;
  FakeCameraService cameras;
  FakeAudio audio;
  FakeRecords records;
  FakeLoader loader;
  FakeProps props;
  FakeScene scene;
  FakeAds ads;
  FakeAnalytics analytics;
  FakeAttribution attribution;
  RaceServices services;
  contracts::RaceLevelContext context;
  std::unique_ptr<RaceStateManager> manager;
  engine::Task<> startTask;

 private:
  int _hook = 0;
};

}  // namespace race::states::testing
