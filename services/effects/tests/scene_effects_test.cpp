/*
 * Tests the delayed probe capture by stepping game time, and the train trigger by moving cars
 * through a gate in a physics scene. The probe tests count captures around the end of the wait.
 * The train tests replace the vehicle service with a fake whose active car they choose, then read
 * the animator's bool after each pass. Where no reaction is expected, the log is checked in some
 * tests as well.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/di/container.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/reflection_probe.h"
#include "engine/testing/scene/physics_scene.h"
#include "engine/testing/world_fixture.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "services/effects/scene_movers.h"
#include "vehicle/contracts/vehicle_contracts.h"

namespace services::effects {
namespace {

using engine::Vector3;
using engine::render::ReflectionProbe;

class ReflectionProbeUpdateTest : public engine::testing::WorldFixture {
 protected:
  void SetUp() override {
    probe = engine::GameObject::Create("Probe")->AddComponent<ReflectionProbe>();
    update = engine::GameObject::Create("ProbeUpdate")->AddComponent<ReflectionProbeUpdate>();
  }
  ReflectionProbe* probe = nullptr;
  ReflectionProbeUpdate* update = nullptr;
};

TEST_F(ReflectionProbeUpdateTest, WithoutAProbeNothingIsCaptured) {
  // Fifteen seconds is longer than the default delay of 10, so a capture would have shown by then.
  Seconds(15);
  EXPECT_EQ(probe->CaptureCount(), 0);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(ReflectionProbeUpdateTest, TheProbeCapturesOnceAfterTheDelayOfGameTime) {
  // Start looks at the probe once and begins no wait without one, so it is set before the first
  // frame.
  update->reflectionProbe = engine::Ref<ReflectionProbe>(probe);
  update->delay = 2;
  Frames(1);  // started
  Seconds(1.9);
  EXPECT_EQ(probe->CaptureCount(), 0);

  // Paused, the wait stands still however long the frames run.
  engine::Time::SetTimeScale(0);
  Seconds(5);
  EXPECT_EQ(probe->CaptureCount(), 0);
  engine::Time::SetTimeScale(1);

  // The 1.9 seconds before the pause and 0.2 after it make 2.1 of game time, just past the delay
  // of 2; the 5 paused seconds add nothing.
  Seconds(0.2);
  EXPECT_EQ(probe->CaptureCount(), 1);
  Seconds(20);
  EXPECT_EQ(probe->CaptureCount(), 1);
}

TEST_F(ReflectionProbeUpdateTest, AProbeGoneBeforeTheDelayIsLeftAlone) {
  update->reflectionProbe = engine::Ref<ReflectionProbe>(probe);
  update->delay = 1;
  Frames(1);
  // The frame above has started the wait, so the probe goes while the coroutine is still pending
  // and its reference must come back null.
  engine::Object::Destroy(probe->GetGameObject());
  Seconds(2);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

// The player's car is whichever car the service names.
class FakeVehicleService final : public vehicle::contracts::IVehicleService {
 public:
  // Returns whatever the test last put in active, null included, which stands for no player's car
  // being named yet.
  [[nodiscard]] engine::vehiclekit::VehicleController* GetActiveLocalVehicle() const override { return active; }
  void SetActiveLocalVehicle(engine::vehiclekit::VehicleController* vehicle) override { active = vehicle; }
  std::vector<engine::vehiclekit::VehicleController*>& GetAllVehicles() override { return all; }
  engine::vehiclekit::VehicleController* active = nullptr;
  std::vector<engine::vehiclekit::VehicleController*> all;
};

// A train beside a trigger gate across the road at z = 40; cars wait at z = 0.
class TrainAnimationStarterTest : public engine::testing::PhysicsSceneFixture {
 protected:
  // The order matters: the collider is added before the starter, whose OnEnable looks for one on
  // the same object, and the service is injected before the first steps. Those steps also let
  // Start find the layer number.
  void SetUp() override {
    engine::testing::MakeGround({.width = 60, .length = 120, .zStart = -20});
    auto* trainObject = engine::GameObject::Create("Train");
    train = trainObject->AddComponent<engine::animation::Animator>();
    train->SetParameters({{"TrainTrigger", false}});
    auto* gate = engine::GameObject::Create("TrainTrigger");
    gate->GetTransform()->SetPosition({0, 2, 40});
    gate->AddComponent<engine::physics::BoxCollider>(Vector3(30, 4, 4))->SetIsTrigger(true);
    starter = gate->AddComponent<TrainAnimationStarter>();
    starter->TrainAnimationController = engine::Ref<engine::animation::Animator>(train);
    player = engine::testing::MakeCar({0, 0.6f, 0});
    service->active = player;
    engine::di::ContainerBuilder builder;
    builder.RegisterInstance<vehicle::contracts::IVehicleService>(service);
    container = builder.Build();
    starter->Inject(*container);
    Steps(5);
  }
  // Puts a car into the gate for a few steps, then back out.
  void PassThrough(engine::GameObject* car) {
    auto* body = car->GetComponent<engine::physics::Rigidbody>();
    const Vector3 home = body->Position();
    // The car jumps into the gate without crossing the road between. The steps after each move let
    // physics notice the change, and going home ends the contact so that the next pass is a new
    // entry.
    body->SetPosition({home.x, home.y, 40});
    Steps(3);
    body->SetPosition(home);
    Steps(3);
  }

  std::shared_ptr<FakeVehicleService> service = std::make_shared<FakeVehicleService>();
  std::shared_ptr<engine::di::Container> container;
  engine::animation::Animator* train = nullptr;
  TrainAnimationStarter* starter = nullptr;
  engine::vehiclekit::VehicleController* player = nullptr;
};

TEST_F(TrainAnimationStarterTest, OnlyThePlayersOwnCarStartsTheTrainAndEveryPassSetsItAgain) {
  // An opponent is on the player's layer; a traffic car is on its own.
  engine::vehiclekit::VehicleController* opponent = engine::testing::MakeCar({8, 0.6f, 0});
  // The cars stand 8 units to either side of the player's and keep their x in the gate, so each
  // passes without touching another.
  engine::vehiclekit::VehicleController* traffic = engine::testing::MakeCar({-8, 0.6f, 0});
  traffic->GetGameObject()->SetLayer(LayerNamed("TrafficVehicle"));
  Steps(2);
  PassThrough(opponent->GetGameObject());
  PassThrough(traffic->GetGameObject());
  // One check covers both passes, since nothing resets the bool between them.
  EXPECT_FALSE(train->GetBool("TrainTrigger"));

  PassThrough(player->GetGameObject());
  EXPECT_TRUE(train->GetBool("TrainTrigger"));

  train->SetBool("TrainTrigger", false);  // nothing in the game clears it; a second pass sets it again
  PassThrough(player->GetGameObject());
  EXPECT_TRUE(train->GetBool("TrainTrigger"));
}

TEST_F(TrainAnimationStarterTest, ThePlayersCarOffItsLayerOrWithoutAServiceDoesNothing) {
  // The service still names this car, so only the layer comparison can stop it here.
  player->GetGameObject()->SetLayer(0);
  PassThrough(player->GetGameObject());
  EXPECT_FALSE(train->GetBool("TrainTrigger"));

  // With the layer right again, only the missing active vehicle is left to stop the car.
  player->GetGameObject()->SetLayer(LayerNamed("PlayerVehicle"));
  service->active = nullptr;  // before the race names the player's car
  PassThrough(player->GetGameObject());
  EXPECT_FALSE(train->GetBool("TrainTrigger"));
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

}  // namespace
}  // namespace services::effects
