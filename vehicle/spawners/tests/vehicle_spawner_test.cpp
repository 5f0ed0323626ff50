/*
 * Checks the garage's preloading and the bookkeeping of the spawned list. The order of neighbours
 * is tested as a plain function, without a world. The other tests run in a world with the car
 * types registered, because the garage test loads real cars from the catalogue and steps frames
 * until they arrive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/vehicles/types.h"
#include "core/vehicles/vehicle_data_container.h"
#include "engine/core/game_object.h"
#include "engine/testing/world_fixture.h"
#include "foundation/loader/types.h"
#include "vehicle/behaviours/types.h"
#include "vehicle/dashboard/vehicle_dashboard_behaviour.h"
#include "vehicle/spawners/level_vehicle_spawner.h"
#include "vehicle/spawners/vehicle_spawner.h"

namespace {

using vehicle::spawners::MainMenuVehicleSpawner;
using vehicle::spawners::VehicleSpawner;

TEST(GaragePreload, NeighboursLoadInOrderAndWrapWithoutRepeats) {
  struct Case {
    int selected, count, range;
    std::vector<int> expected;
  };
  // With 2 selected of 6 and a range of 2, step one adds 3 and 1 and step two adds 4 and 0. Of 3
  // cars, step two finds both neighbours already listed. An empty catalogue gives an empty order.
  const std::vector<Case> cases = {
      {0, 1, 2, {0}},       {0, 3, 2, {0, 1, 2}}, {2, 6, 2, {2, 3, 1, 4, 0}}, {0, 6, 2, {0, 1, 5, 2, 4}},
      {5, 6, 1, {5, 0, 4}}, {0, 0, 2, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MainMenuVehicleSpawner::PreloadOrder(c.selected, c.count, c.range), c.expected)
        << c.selected << " of " << c.count;
}

class SpawnerTest : public engine::testing::WorldFixture {
 protected:
  SpawnerTest() {
    foundation::loader::RegisterLoaderTypes();
    core::vehicles::RegisterVehiclesTypes();
    // The car templates carry the car's behaviours.
    vehicle::behaviours::RegisterBehavioursTypes();
    vehicle::dashboard::RegisterDashboardTypes();
  }
};

TEST_F(SpawnerTest, RemovingACarThatIsNotListedStillTellsTheListeners) {
  int despawned = 0;
  // The subscription is kept in a variable, so it lasts until the test ends.
  auto sub = VehicleSpawner::OnVehicleDespawned().SubscribeScoped([&despawned](auto*) { ++despawned; });
  vehicle::spawners::LevelVehicleSpawner spawner;
  spawner.NotifyVehicleRemoved(nullptr);
  EXPECT_EQ(despawned, 1);
  EXPECT_TRUE(VehicleSpawner::SpawnedVehicles().empty());
}

TEST_F(SpawnerTest, TheGarageShowsTheSelectedCarAndKeepsItsNeighboursLoaded) {
  auto* catalogue = core::vehicles::VehicleDataContainer::Instance();
  ASSERT_NE(catalogue, nullptr);
  ASSERT_GE(catalogue->DataList().size(), 2u);
  MainMenuVehicleSpawner spawner;
  // Picks entry 1, not 0, so that a selection left at the first entry would fail the check on
  // wantedIndexes.
  auto spawn =
      spawner.Spawn(catalogue->DataList()[1].get(), nullptr, engine::Vector3(1, 0, 2), engine::Quaternion(1, 0, 0, 0));
  ASSERT_TRUE(FramesUntil([&spawn] { return spawn.IsCompleted(); }, 300));
  auto* car = spawn.Result();
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->GetGameObject()->ActiveSelf());
  EXPECT_EQ(spawner.wantedIndexes.front(), 1);
  // Spawn completes once the selected car is there; its neighbours may still be loading. When
  // nothing is loading, equal sizes show that no wanted car failed.
  ASSERT_TRUE(FramesUntil([&spawner] { return spawner.loadingVehicles.empty(); }, 300));
  EXPECT_EQ(spawner.loadedVehicles.size(), spawner.wantedIndexes.size());
  // The garage car is not one of the race's spawned cars.
  EXPECT_TRUE(VehicleSpawner::SpawnedVehicles().empty());
}

}  // namespace
