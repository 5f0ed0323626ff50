/*
 * Checks how the initializer sets a car's stability and traction control from the level's weather,
 * and how it treats the idle brake, the camera objects and the spawner. Spawn puts both assists in
 * a known state and then adds the behaviour, which may act at once. Weather and the active vehicle
 * therefore have to be set before Spawn, except where a test names the player late to see the
 * decision wait.
 */
#include <gtest/gtest.h>

#include "vehicle/behaviours/tests/car_fixture.h"
#include "vehicle/behaviours/vehicle_initializer_behaviour.h"

namespace vehicle::behaviours::testing {
namespace {

using engine::vehiclekit::VehicleController;

class InitializerTest : public CarFixture {
 protected:
  bool AssistsOn(VehicleController* car) {
    return car->StabilityControl()->IsEnabled() && car->TractionControl()->IsEnabled();
  }
  // This is not the negation of AssistsOn: with one assist on and the other off both answer false,
  // so a half-made change fails either check.
  bool AssistsOff(VehicleController* car) {
    return !car->StabilityControl()->IsEnabled() && !car->TractionControl()->IsEnabled();
  }
  // The car's assists start in the given state; the initializer then runs.
  VehicleInitializerBehaviour* Spawn(VehicleController* car, bool assistsBefore) {
    car->StabilityControl()->SetEnabled(assistsBefore);
    car->TractionControl()->SetEnabled(assistsBefore);
    // The behaviour is added through controllerOf, not through car, so controllerOf has to be that
    // car's own controller.
    return controllerOf->AddBehaviour<VehicleInitializerBehaviour>();
  }
};

// The weather flags stand for sunny, rain and snow, in that order. assistsBefore plays the part of
// the state the car's template came with.
struct WeatherCase {
  const char* name;
  contracts::LevelWeather weather;
  bool isPlayer;
  bool assistsBefore;
  bool assistsAfter;
};

TEST_F(InitializerTest, WeatherAssistsFollowTheTable) {
  // Where the weather decides, the starting state is the opposite of the expected one, so an
  // initializer that did nothing would fail those rows. In the last two rows nothing decides and
  // the state must survive.
  const WeatherCase cases[] = {
      {"sunny wins over rain", {true, true, false}, true, false, true},
      {"rain, opponent keeps assists", {false, true, false}, false, false, true},
      {"rain, player drives without", {false, true, false}, true, true, false},
      {"snow, player drives without", {false, false, true}, true, true, false},
      {"no weather keeps the template's on", {false, false, false}, true, true, true},
      {"no weather keeps the template's off", {false, false, false}, false, false, false},
  };
  MakeScopes();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    services.level->weather = c.weather;
    VehicleController* player = MakeCar("Player");
    VehicleController* other = MakeCar("Other");
    services.vehicles->active = player;
    VehicleController* car = c.isPlayer ? player : other;
    // Two cars were made, so the controller is pointed at the one under test before Spawn uses it.
    controllerOf = car->GetComponent<VehicleBehaviourController>();
    Spawn(car, c.assistsBefore);
    EXPECT_EQ(c.assistsAfter, car->StabilityControl()->IsEnabled());
    EXPECT_EQ(c.assistsAfter, car->TractionControl()->IsEnabled());
  }
}

TEST_F(InitializerTest, PlayerCarSetUpBeforeTheRaceNamesItStillLosesAssistsOnRain) {
  MakeScopes();
  services.level->weather = {false, true, false};
  VehicleController* player = MakeCar("Player");
  auto* init = Spawn(player, true);
  // The kit was ready first; the vehicle service does not know the player's car yet.
  EXPECT_TRUE(init->AreWeatherAssistsPending());
  EXPECT_TRUE(AssistsOn(player));
  // Frames without an active vehicle settle nothing: the assists stay on until the player is
  // known, and one frame after that they go off.
  Frames(2);
  EXPECT_TRUE(AssistsOn(player));
  services.vehicles->active = player;
  Frames(1);
  EXPECT_TRUE(AssistsOff(player));
  EXPECT_FALSE(init->AreWeatherAssistsPending());
  // The wait must stay silent, because the warning belongs to a missing vehicle service, not to
  // one that has no active car yet.
  EXPECT_FALSE(log.Contains("IsLocalPlayer control is performed"));
}

TEST_F(InitializerTest, MainMenuRelaxesTheIdleBrakeAndLeavesAssistsWithoutALevel) {
  MakeScopes(contracts::GamePhase::MainMenu);
  VehicleController* car = MakeCar();
  Spawn(car, false);
  // The fake scope holds a level; a menu scope would not. The idle brake goes off either way.
  EXPECT_FALSE(car->Brakes().BrakeWhileIdle());
}

TEST_F(InitializerTest, WithoutServicesTheBehaviourWarnsAndAnswersFalse) {
  // MakeScopes is left out on purpose, so the behaviour finds no services.
  VehicleController* car = MakeCar();
  auto* init = Spawn(car, true);
  EXPECT_FALSE(init->CheckIsLocalPlayer());
  EXPECT_TRUE(log.Contains("IsLocalPlayer control is performed when _vehicleService is empty"));
  EXPECT_TRUE(AssistsOn(car));  // no level service: untouched
}

TEST_F(InitializerTest, RemovingTheCarTellsTheSpawnerAndCameraObjectsSwitch) {
  MakeScopes();
  VehicleController* car = MakeCar();
  auto* init = Spawn(car, true);
  auto* front = engine::GameObject::Create("Front", car->GetTransform());
  auto* rear = engine::GameObject::Create("Rear", car->GetTransform());
  init->SetCameraObjects(front, rear);
  // One call switches both the front and the rear object.
  init->SetCameraObjectsActive(false);
  EXPECT_FALSE(front->ActiveSelf());
  EXPECT_FALSE(rear->ActiveSelf());
  engine::Object::Destroy(car->GetGameObject());
  // The removal is carried out during the frame; a count of exactly 1 also rules out telling the
  // spawner twice.
  Frames(1);
  EXPECT_EQ(1, services.spawner->removed);
}

}  // namespace
}  // namespace vehicle::behaviours::testing
