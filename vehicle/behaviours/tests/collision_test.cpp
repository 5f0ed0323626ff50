/*
 * Checks switching a car's collisions off and on, its respawn, and the reset of a tipped car. The
 * cars are kinematic, so they stay where a test puts them while simulated time runs, and tilt and
 * traffic are set by hand. A reset shows as a speed recorded by the spawner, and a refused switch
 * as a log line, which is why the collision fixture turns logging on. Timed rules are tried
 * shortly before and shortly after their limit.
 */
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "vehicle/behaviours/flip_over_behaviour.h"
#include "vehicle/behaviours/tests/car_fixture.h"
#include "vehicle/behaviours/vehicle_collision_behaviour.h"

namespace vehicle::behaviours::testing {
namespace {

using engine::Vector3;

class CollisionBehaviourTest : public CarFixture {
 protected:
  void SetUp() override {
    MakeScopes();
    car = MakeCar("Opponent");
    car->GetRigidbody()->SetIsKinematic(true);
    collision = controllerOf->AddBehaviour<VehicleCollisionBehaviour>();
    collision->Logger().SetEnableLog(true);
  }
  engine::vehiclekit::VehicleController* car = nullptr;
  VehicleCollisionBehaviour* collision = nullptr;
};

TEST_F(CollisionBehaviourTest, AnUnforcedSwitchOffWaitsThreeSecondsAfterSwitchingOn) {
  // Starts the three-second count. The return value says whether the switch took effect: refused
  // at 2.9 s, accepted at 3.02 s.
  ASSERT_TRUE(collision->SetCollisionEnabled(true, false));
  Seconds(2.9);
  EXPECT_FALSE(collision->SetCollisionEnabled(false, false));
  EXPECT_TRUE(log.Contains("Could not disable collision. Time since collision active:"));
  Seconds(0.12);
  EXPECT_TRUE(collision->SetCollisionEnabled(false, false));
  EXPECT_FALSE(collision->IsCollisionEnabled());
  // Switching off leaves the two vehicle layers out of the main collider and nothing else, so the
  // Road layer is still hit.
  EXPECT_EQ(engine::LayerMask::GetMask({"TrafficVehicle", "PlayerVehicle"}), car->MainCollider()->ExcludeLayers());
}

TEST_F(CollisionBehaviourTest, ARespawnRestoresCollisionsAfterTheDelayOnceNoCarIsInside) {
  // A second collider of the car's own body must not count as an obstacle.
  auto* extra = engine::GameObject::Create("Bumper", car->GetTransform());
  extra->SetLayer(9);
  extra->AddComponent<engine::physics::BoxCollider>(Vector3(1.5f, 0.5f, 0.5f));
  // The box is 2 m wide around x = 1, so it covers x from 0 to 2 and overlaps the car at the
  // origin.
  engine::GameObject* traffic = MakeBody("Traffic", {1, 0, 0}, {0, 0, 0});
  // Kinematic, so physics does not push the overlapping box away from the car.
  traffic->GetComponent<engine::physics::Rigidbody>()->SetIsKinematic(true);
  Frames(1);
  collision->RespawnOnPath(4);
  ASSERT_EQ(1u, services.spawner->placedSpeeds.size());
  EXPECT_FLOAT_EQ(4, services.spawner->placedSpeeds[0]);
  EXPECT_TRUE(collision->IsRespawning());
  EXPECT_FALSE(collision->IsCollisionEnabled());
  // The respawn delay is over by now, but the box is still inside, so the respawn has to go on
  // waiting.
  Seconds(3.2);
  EXPECT_TRUE(collision->IsRespawning());
  EXPECT_TRUE(log.Contains("Obstacle detected inside: Traffic"));
  EXPECT_TRUE(log.Contains("Cannot activate collision: Inside obstacle."));
  // Ten metres to the side clears the car, and the respawn should then finish within two frames.
  traffic->GetTransform()->SetPosition({10, 0, 0});
  Frames(2);
  EXPECT_FALSE(collision->IsRespawning());
  EXPECT_TRUE(collision->IsCollisionEnabled());
  EXPECT_TRUE(log.Contains("Collision on. Respawn time over."));
  EXPECT_FALSE(log.Contains("Obstacle detected inside: Bumper"));
}

TEST_F(CollisionBehaviourTest, AForcedSwitchOnIgnoresACarInside) {
  MakeBody("Traffic", {1, 0, 0}, {0, 0, 0})->GetComponent<engine::physics::Rigidbody>()->SetIsKinematic(true);
  Frames(1);
  // The obstacle check still runs and logs, but a forced call does not let its result stop the
  // switch.
  EXPECT_TRUE(collision->SetCollisionEnabled(true, true));
  EXPECT_TRUE(log.Contains("Obstacle detected inside: Traffic"));
}

TEST_F(CollisionBehaviourTest, APlayerContactFreezesRotationUntilItIsOlderThanASecond) {
  engine::physics::Collision c;
  // Layer 9 is PlayerVehicle. The handler is called directly with a contact that has just its
  // layer set, so no real impact is needed.
  c.layer = 9;
  collision->HandleCollisionEnter(c);
  EXPECT_TRUE(collision->IsRotationFrozen());
  EXPECT_EQ(engine::physics::RigidbodyConstraints::FreezeRotation, car->GetRigidbody()->Constraints());
  Frames(1);  // no crash behaviour on this car: nothing keeps the freeze
  EXPECT_FALSE(collision->IsRotationFrozen());
}

class FlipOverTest : public CarFixture {};

TEST_F(FlipOverTest, ACarOnItsSideForOnePointTwoSecondsIsResetOnce) {
  MakeScopes(contracts::GamePhase::GamePlay);
  auto* car = MakeCar();
  car->GetRigidbody()->SetIsKinematic(true);
  controllerOf->AddBehaviour<VehicleCollisionBehaviour>();
  auto* flip = controllerOf->AddBehaviour<FlipOverBehaviour>();
  car->GetTransform()->SetRotation(engine::Quat::Euler(0, 0, 90));
  // Just under the one-second delay: the car is already marked as tipped, at 90 degrees against
  // the allowed 40, but not yet reset. The next wait brings the total to 1.2 s.
  Seconds(0.95);
  EXPECT_TRUE(flip->IsFlippedOver());
  EXPECT_NEAR(90, flip->CurrentAngle(), 0.5f);
  EXPECT_TRUE(services.spawner->placedSpeeds.empty());
  Seconds(0.25);
  ASSERT_EQ(1u, services.spawner->placedSpeeds.size());
  EXPECT_FLOAT_EQ(0, services.spawner->placedSpeeds[0]);
}

TEST_F(FlipOverTest, RockingAroundTheLimitRestartsTheCountAndTheMenuNeverMeasures) {
  MakeScopes(contracts::GamePhase::GamePlay);
  auto* car = MakeCar();
  car->GetRigidbody()->SetIsKinematic(true);
  controllerOf->AddBehaviour<VehicleCollisionBehaviour>();
  controllerOf->AddBehaviour<FlipOverBehaviour>();
  for (int i = 0; i < 6; ++i) {
    // Switches between 45 degrees, tipped, and 35, upright. Three tipped spells of 0.6 s make 1.8
    // s, more than the delay, so a count that was not restarted would cause a reset.
    car->GetTransform()->SetRotation(engine::Quat::Euler(0, 0, i % 2 ? 35.0f : 45.0f));
    Seconds(0.6);
  }
  EXPECT_TRUE(services.spawner->placedSpeeds.empty());

  // Changed on the shared phase object, so the car made next starts in the menu without new
  // scopes.
  services.phase->phase = contracts::GamePhase::MainMenu;
  auto* menuCar = MakeCar("MenuCar", {20, 0, 0});
  menuCar->GetRigidbody()->SetIsKinematic(true);
  controllerOf->AddBehaviour<VehicleCollisionBehaviour>();
  auto* menuFlip = controllerOf->AddBehaviour<FlipOverBehaviour>();
  menuCar->GetTransform()->SetRotation(engine::Quat::Euler(0, 0, 90));
  Seconds(2);
  EXPECT_FALSE(menuFlip->IsInGamePlay());
  // The car lies at 90 degrees for twice the delay, so an angle still at 0 shows that it was never
  // measured.
  EXPECT_FLOAT_EQ(0, menuFlip->CurrentAngle());
}

}  // namespace
}  // namespace vehicle::behaviours::testing
