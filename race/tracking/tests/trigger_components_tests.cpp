/*
 * Runs the prop triggers in a stepped physics scene, from collider contact to the tracker's
 * published data. The fixture builds one car body and ties it to a fake vehicle through its root
 * object; a test places props along z, drives the body through them and calls Tick to see what was
 * counted.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/scene/physics_scene.h"
#include "race/testing/race_fakes.h"
#include "race/tracking/race_trigger_components.h"

namespace race::tracking {
namespace {

using namespace engine;
using namespace engine::physics;

// A car body driving through prop triggers in a real physics scene.
class TriggerComponentsTest : public engine::testing::PhysicsSceneFixture {
 protected:
  // Returns the scene body as root, so the lookup from an entering collider can find this car's
  // tracker.
  struct SceneCar : race::testing::FakeVehicle {
    const GameObject* root = nullptr;
    const GameObject* RootObject() const override { return root; }
  };

  TriggerComponentsTest() {
    world->GetExtension<PhysicsWorld>().SetGravity({0, 0, 0});
    GameObject* body = GameObject::Create("Car");
    body->AddComponent<BoxCollider>(Vector3(2, 1, 4));
    carBody = body->AddComponent<Rigidbody>();
    car.root = body;
  }
  template <class Trigger>
  void MakeProp(float z) {
    GameObject* prop = GameObject::Create("Prop");
    prop->GetTransform()->SetPosition({0, 0, z});
    prop->AddComponent<BoxCollider>(Vector3(16, 5, 1))->SetIsTrigger(true);
    // Added after the collider, which the trigger looks for when it is enabled.
    prop->AddComponent<Trigger>();
  }
  void DriveThrough(float seconds) {
    carBody->SetVelocity({0, 0, 20});
    Steps(static_cast<int>(seconds * 50));
  }

  SceneCar car;
  Rigidbody* carBody = nullptr;
  race::contracts::RaceLevelContext context;
};

TEST_F(TriggerComponentsTest, ACarDrivingThroughThePropsCountsTheCheckpointAndCrossesTheLine) {
  RaceVehicleTracker tracker(car);
  tracker.Initialize(context);
  MakeProp<CheckpointTrigger>(10);
  MakeProp<FinishLineTrigger>(30);
  // At 20 per second the car gets about 20 along z, past the checkpoint at 10 but short of the
  // line at 30; the next 1.5 seconds take it to about 50.
  DriveThrough(1);
  tracker.Tick();
  EXPECT_EQ(tracker.TrackData().PassedCheckpointCount, 1);
  EXPECT_FALSE(tracker.TrackData().HasCrossedFinishLine);
  DriveThrough(1.5f);
  tracker.Tick();
  EXPECT_EQ(tracker.TrackData().PassedCheckpointCount, 1);
  EXPECT_TRUE(tracker.TrackData().HasCrossedFinishLine);
}

TEST_F(TriggerComponentsTest, ABodyThatIsNotARacingCarIsIgnored) {
  MakeProp<FinishLineTrigger>(10);
  DriveThrough(1);  // no tracker registered for the car: nothing to set, nothing breaks
  // This tracker registers after the body has passed, and the earlier crossing is not handed to
  // it.
  RaceVehicleTracker late(car);
  late.Initialize(context);
  late.Tick();
  EXPECT_FALSE(late.TrackData().HasCrossedFinishLine);
}

}  // namespace
}  // namespace race::tracking
