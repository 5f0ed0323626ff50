/*
 * Runs KitRaceVehicle against kit cars in a physics scene. The first fixture drives a car without
 * any parts through the race's interface and compares the outcome with the kit's controller. The
 * second adds a computer driver while the world runs, once with a tuning that loads and once with
 * a key that yields none.
 */
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/testing/scene/physics_scene.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "race/states/race_start_run_up.h"
#include "race/wiring/kit_race_vehicle.h"
#include "app/types/types.h"
#include "engine/core/game_object.h"
#include "traffic/ai/vehicle_ai_data.h"
#include "traffic/ai/vehicle_ai_fsm.h"
#include "vehicle/behaviours/vehicle_ai_behaviour.h"
#include "vehicle/behaviours/vehicle_behaviour_controller.h"

namespace race::wiring {
namespace {

class KitRaceVehicleTest : public engine::testing::PhysicsSceneFixture {};

// A kit car read and driven through the race's interface.
TEST_F(KitRaceVehicleTest, TheRaceReadsAndDrivesAKitCar) {
  engine::testing::MakeGround({});
  engine::vehiclekit::VehicleController* controller = engine::testing::MakeCar({0, 0.6f, 0});
  ASSERT_NE(controller, nullptr);
  // The car is made at height 0.6, so physics gets a few steps to act on it before it is read.
  Steps(5);
  // Empty parts: without a startAI function HasAI() is false, and Crash() returns null.
  KitRaceVehicle car(*controller, {});
  EXPECT_FALSE(car.HasAI());
  EXPECT_EQ(car.Crash(), nullptr);

  const auto drivetrain = car.Drivetrain();
  ASSERT_TRUE(drivetrain.has_value());
  EXPECT_FALSE(drivetrain->gearRatios.empty());
  EXPECT_GT(drivetrain->firstWheelRadius, 0);
  // Worked out from the car's own drivetrain, so the check is not bound to a particular gearbox.
  const int gear = states::StartGear(*drivetrain, 60);
  car.SetGear(gear);
  EXPECT_EQ(controller->Transmission().Gear(), gear);

  car.SetAutoInput(false);
  // One signed value serves both pedals: -1 gives full brake and no throttle, while 0.1 further
  // down gives a throttle of 0.1.
  car.SetVerticalInput(-1);
  EXPECT_FLOAT_EQ(controller->Input().Brake(), 1);
  EXPECT_FLOAT_EQ(controller->Input().Throttle(), 0);
  car.SetVerticalInput(0.1f);
  EXPECT_FLOAT_EQ(controller->Input().Throttle(), 0.1f);

  // 16.6667 m/s times 3.6 is 60 km/h. The margin of 3 leaves room for what one physics step
  // changes, and the 15 m/s bound equals 54 km/h.
  car.SetLinearVelocity({0, 0, 16.6667f});
  Steps(1);
  EXPECT_NEAR(car.SpeedKmh(), 60, 3);
  EXPECT_GT(car.ForwardSpeed(), 15);
  EXPECT_EQ(car.RootObject(), controller->GetGameObject());
  car.SetEngineSoundVolume(0);
  EXPECT_EQ(controller->SoundManager().MasterVolume(), 0);
}

}  // namespace
}  // namespace race::wiring

namespace race::wiring {
namespace {

class KitRaceOpponentTest : public engine::testing::PhysicsSceneFixture {
 protected:
  KitRaceOpponentTest() { app::RegisterGameTypes(); }
  // The container is unloaded through a static call, so tuning data from one test is not left for
  // the next.
  ~KitRaceOpponentTest() override { traffic::ai::VehicleAIDataContainer::Unload(); }
  engine::vehiclekit::VehicleController* MakeOpponent() {
    engine::vehiclekit::VehicleController* car = engine::testing::MakeCar({0, 0.6f, 0});
    // Adds the behaviour controller and the child object named Behaviours that a bare kit car is
    // given here before it gets a driver.
    car->GetGameObject()->AddComponent<vehicle::behaviours::VehicleBehaviourController>();
    engine::GameObject::Create("Behaviours", car->GetTransform());
    Steps(1);
    return car;
  }
  // Runs the driver's set-up to its end on the game clock.
  void Add(KitRaceVehicle& car, const std::string& key) {
    auto task = car.AddComputerDriverAsync(key);
    // Steps the world while polling the task, so the set-up can advance. A failed ASSERT here
    // leaves only this helper, and the calling test carries on.
    ASSERT_TRUE(world->StepUntil([&] { return task.IsCompleted(); }, 120));
  }
};

TEST_F(KitRaceOpponentTest, TheDriverIsAddedThenTunedAndRunsWithTheRace) {
  engine::vehiclekit::VehicleController* controller = MakeOpponent();
  KitRaceVehicle car(*controller, {});
  ASSERT_FALSE(car.HasAI());
  Add(car, "5b1d0c9a7e3f4a2b8c6d9e0f1a2b3c4d");  // the default driver asset, by its key
  auto* driver = controller->GetGameObject()->GetComponentInChildren<vehicle::behaviours::VehicleAIBehaviour>();
  ASSERT_NE(driver, nullptr);
  // The parts were empty at construction, so this shows that adding the driver also filled in the
  // start function HasAI() looks at.
  ASSERT_TRUE(car.HasAI());
  ASSERT_NE(driver->FSM().aiData.Get(), nullptr);
  EXPECT_EQ(driver->FSM().aiData->SourceKey().empty(), false);
  car.StartAI();
  EXPECT_TRUE(driver->FSM().IsRunning());
  car.StopAI();
  EXPECT_FALSE(driver->FSM().IsRunning());
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(KitRaceOpponentTest, AMissingTuningLeavesTheSharedDefault) {
  engine::vehiclekit::VehicleController* controller = MakeOpponent();
  KitRaceVehicle car(*controller, {});
  Add(car, "00000000000000000000000000000000");
  // A failed tuning load does not cost the car its driver: the driver is there, its aiData stays
  // null, and the log says so.
  EXPECT_TRUE(car.HasAI());
  auto* driver = controller->GetGameObject()->GetComponentInChildren<vehicle::behaviours::VehicleAIBehaviour>();
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->FSM().aiData.Get(), nullptr);
  EXPECT_TRUE(log.Contains("did not load"));
}

}  // namespace
}  // namespace race::wiring
