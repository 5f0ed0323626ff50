#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/testing/scene/physics_scene.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "race/states/race_start_run_up.h"
#include "race/wiring/kit_race_vehicle.h"

namespace race::wiring {
namespace {

class KitRaceVehicleTest : public engine::testing::PhysicsSceneFixture {};

// A kit car read and driven through the race's interface.
TEST_F(KitRaceVehicleTest, TheRaceReadsAndDrivesAKitCar) {
  engine::testing::MakeGround({});
  engine::vehiclekit::VehicleController* controller = engine::testing::MakeCar({0, 0.6f, 0});
  ASSERT_NE(controller, nullptr);
  Steps(5);
  KitRaceVehicle car(*controller, {});
  EXPECT_FALSE(car.HasAI());
  EXPECT_EQ(car.Crash(), nullptr);

  const auto drivetrain = car.Drivetrain();
  ASSERT_TRUE(drivetrain.has_value());
  EXPECT_FALSE(drivetrain->gearRatios.empty());
  EXPECT_GT(drivetrain->firstWheelRadius, 0);
  const int gear = states::StartGear(*drivetrain, 60);
  car.SetGear(gear);
  EXPECT_EQ(controller->Transmission().Gear(), gear);

  car.SetAutoInput(false);
  car.SetVerticalInput(-1);
  EXPECT_FLOAT_EQ(controller->Input().Brake(), 1);
  EXPECT_FLOAT_EQ(controller->Input().Throttle(), 0);
  car.SetVerticalInput(0.1f);
  EXPECT_FLOAT_EQ(controller->Input().Throttle(), 0.1f);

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
