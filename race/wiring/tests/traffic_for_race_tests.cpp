/*
 * Takes the race's traffic adapter through a whole level: create, level loaded, race ended,
 * destroy. The race events are raised by hand, and the adapter hears them through its own
 * subscriptions, so no call to the spawner is made here.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/scene/physics_scene.h"
#include "race/contracts/race_events.h"
#include "race/wiring/traffic_for_race.h"
#include "traffic/spawner/traffic_spawner.h"

namespace race::wiring {
namespace {

class TrafficForRaceTest : public engine::testing::PhysicsSceneFixture {};

// A level without traffic roads: the manager is made, stays idle through the race and goes.
TEST_F(TrafficForRaceTest, TheTrafficManagerLivesFromTheLoadToTheUnload) {
  int contexts = 0;
  TrafficForRace traffic([&](const contracts::RaceLevelContext&) {
    ++contexts;
    return traffic::spawner::TrafficSpawnerContext{};
  });
  contracts::RaceLevelContext level;
  auto init = traffic.CreateAndInitialize(level);
  ASSERT_TRUE(FramesUntil([&] { return init.IsCompleted(); }, 30));
  EXPECT_FALSE(init.IsFaulted());
  EXPECT_EQ(contexts, 1);
  ASSERT_NE(traffic.Spawner(), nullptr);
  contracts::RaceEvents::OnLevelLoaded.Invoke(level);
  Frames(3);
  contracts::RaceEvents::OnRaceEnded.Invoke();
  traffic.Destroy();
  Frames(1);
  // The adapter's reference is cleared inside Destroy(), so the search of the world below is what
  // shows that the spawner itself is gone too.
  EXPECT_EQ(traffic.Spawner(), nullptr);
  EXPECT_EQ(world->FindObjectOfType<traffic::spawner::TrafficSpawner>(), nullptr);
}

}  // namespace
}  // namespace race::wiring
