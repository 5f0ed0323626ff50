/*
 * Drives a traffic car and its behaviours through the physics fixture, with contacts built by hand
 * and real rays cast at real colliders. Car() assembles the object the tests start from: collider,
 * rigidbody, vehicle, and the sensor and suspension on child objects. Body and light behaviours
 * are added inside the tests that need them and initialised by hand, because they come after the
 * car's own InitializeAll. Time moves only through the fixture's Seconds, Steps and Frames calls,
 * so the order of those calls and the checks matters.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/tests/physics_test_util.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "traffic/vehicles/traffic_body_behaviour.h"
#include "traffic/vehicles/traffic_vehicle.h"
#include "traffic/vehicles/traffic_vehicle_light_behaviour.h"
#include "traffic/vehicles/traffic_vehicle_sensor_behaviour.h"
#include "traffic/vehicles/traffic_vehicle_suspension_behaviour.h"
#include "traffic/vehicles/types.h"
#include "traffic/lights/types.h"

using namespace engine;
using namespace traffic::vehicles;

namespace {

class TrafficVehicleTest : public engine::physics::testing::PhysicsFixture {
 protected:
  // The vehicle and light types are registered before a test body creates its first component.
  TrafficVehicleTest() {
    RegisterTrafficVehiclesTypes();
    traffic::lights::RegisterLightsTypes();
  }

  // A car at z on lane `lane`, facing +z, with sensor and suspension.
  TrafficVehicle* Car(float x, float z, int lane, const char* name = "Car") {
    auto* go = GameObject::Create(name);
    go->SetLayer(Layers::NameToLayer("TrafficVehicle"));
    // The collider is 1.5 high, so a centre at 0.75 puts its underside at y = 0.
    go->GetTransform()->SetPosition({x, 0.75f, z});
    go->AddComponent<physics::BoxCollider>(Vector3(1.8f, 1.5f, 4.4f));
    auto* body = go->AddComponent<physics::Rigidbody>();
    // Without gravity the car keeps its height while steps run, so the sensor rays stay at y =
    // 0.75 + 0.5 = 1.25.
    body->SetUseGravity(false);
    auto* car = go->AddComponent<TrafficVehicle>();
    car->vehicleRigidbody = body;
    car->laneIndex = lane;
    GameObject::Create("Sensor", go->GetTransform())->AddComponent<TrafficVehicleSensorBehaviour>();
    GameObject::Create("Suspension", go->GetTransform())->AddComponent<TrafficVehicleSuspensionBehaviour>();
    // The behaviours sit on children created after the car, so the cache is rebuilt before
    // InitializeAll goes through them.
    car->RebuildCache();
    car->InitializeAll();
    return car;
  }
  // Fills in just the layer and relative velocity, the two values the collision handlers read; the
  // magnitude tested against the speed limit is then |speed|.
  static physics::Collision Contact(const char* layer, float speed) {
    physics::Collision c;
    c.layer = Layers::NameToLayer(layer);
    c.relativeVelocity = Vector3(0, 0, speed);
    return c;
  }
};

}  // namespace

TEST_F(TrafficVehicleTest, ContactsInTheFirstFiveSecondsAreIgnored) {
  auto* car = Car(0, 0, 0);
  int raised = 0;
  auto sub = car->OnTrafficCollisionEnter.SubscribeScoped([&](const physics::Collision&) { ++raised; });
  // At 20 on a vehicle layer this contact would take the car off the road; only the grace time
  // holds it back, and the event stays silent too.
  car->HandleCollisionEnter(Contact("PlayerVehicle", 20));
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(car->isFollowingRoad);
  // Passes the default collisionGraceTime of 5.
  Seconds(5.1);
  car->HandleCollisionEnter(Contact("Default", 10));  // not a vehicle: stays on the road
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(car->isFollowingRoad);
  // 3 is not above the vehicle's own limit of 4, so the flag can only be cleared by the
  // suspension, which listens to OnTrafficCollisionEnter and checks the layer alone.
  car->HandleCollisionEnter(Contact("PlayerVehicle", 3));  // slow, but the suspension still lets go
  EXPECT_EQ(raised, 2);
  EXPECT_FALSE(car->isFollowingRoad);
}

TEST_F(TrafficVehicleTest, SensorRaysLookAheadAtTheirOffsetsAndOnlyTheOwnLaneBlocks) {
  auto* car = Car(0, 0, 0, "Self");
  auto* sensor = car->GetBehaviour<TrafficVehicleSensorBehaviour>();
  ASSERT_NE(sensor, nullptr);
  // Replaces the length that initialisation took from the config, so the distances below do not
  // depend on it. The rays start 1 ahead of the car's centre and reach z = 11.
  sensor->sensorLength = 10;
  Steps(1);
  // The rays start at z = 1, inside the car's own box, which ends at z = 2.2.
  EXPECT_TRUE(sensor->IsPathClear());  // its own body does not count

  // A thin post in line with the right ray only (x = +0.65): the player there blocks.
  auto* player = engine::physics::testing::MakeStaticBox({0.65f, 1.25f, 6}, {0.2f, 2, 0.2f}, "Player");
  player->GetGameObject()->SetLayer(Layers::NameToLayer("PlayerVehicle"));
  Steps(1);
  EXPECT_FALSE(sensor->IsPathClear());
  // With two rays over a width of 1.3 the offsets are -0.65 and +0.65, so a thin post at x = 0
  // stands in the gap.
  player->GetGameObject()->GetTransform()->SetPosition({0, 1.25f, 6});  // between the rays: unseen
  Steps(1);
  EXPECT_TRUE(sensor->IsPathClear());
  player->GetGameObject()->GetTransform()->SetPosition({0.65f, 1.25f, 6});

  // A car of another lane met by the left ray first ends the check as clear.
  auto* other = Car(-0.65f - 0.9f + 0.2f, 5, 1, "OtherLane");
  // The other car's centre is at x = -1.35 and its box spans -2.25 to -0.45: it covers the left
  // ray at -0.65 but not the right one. The left ray is cast first, so its answer comes before the
  // right ray can reach the player.
  Steps(1);
  EXPECT_TRUE(sensor->IsPathClear());
  // The lane is read when a ray hits, so no further step is needed for the change to count.
  other->laneIndex = 0;  // the same lane blocks
  EXPECT_FALSE(sensor->IsPathClear());

  // Every frame the rule turns the answer into input, raised once per change.
  int changes = 0;
  auto sub = car->OnInputChanged.SubscribeScoped([&](int, TrafficVehicleInput) { ++changes; });
  // The sensor is inactive by default, so until here no frame has touched the input.
  sensor->isSensorActive = true;
  Frames(3);
  EXPECT_FLOAT_EQ(car->input.brake, 1.0f);
  EXPECT_FLOAT_EQ(car->input.throttle, 0.0f);
  // The rays are cast again in each of the three frames, but SetInput drops a repeated (0, 1), so
  // only the first frame raises the event.
  EXPECT_EQ(changes, 1);
}

TEST_F(TrafficVehicleTest, ColoursComeFromTheModelAndATableWithoutChanceIsLogged) {
  auto* car = Car(0, 0, 0);
  auto* holder = GameObject::Create("Body", car->GetTransform());
  auto* renderer = holder->AddComponent<render::Renderer>();
  auto* material = render::Material::Create("Paint");
  renderer->SetSharedMaterial(material);
  auto* body = holder->AddComponent<TrafficBodyBehaviour>();
  body->body.emplace_back(renderer, 0);
  // The car has no model data yet, so initialisation makes the material copy and leaves its colour
  // alone.
  body->Initialize(car);
  ASSERT_NE(body->bodyMaterial.Get(), nullptr);
  EXPECT_NE(body->bodyMaterial.Get(), material);  // its own copy
  EXPECT_EQ(renderer->SharedMaterial(), body->bodyMaterial.Get());

  traffic::roads::TrafficVehicleData data;
  data._colors.push_back({});
  data._colors[0].color = Color(1, 0, 0, 1);
  // With a single entry the weighted pick has one possible result, which keeps the test
  // deterministic.
  data._colors[0].chance = 10;
  body->ApplyColor(&data);
  EXPECT_EQ(body->bodyMaterial->GetColor(TrafficBodyBehaviour::ColorPropertyId()), Color(1, 0, 0, 1));

  data._colors[0].chance = 0;
  // A different colour is set so that the last check would notice if the zero-chance entry were
  // applied after all.
  data._colors[0].color = Color(0, 0, 1, 1);
  EXPECT_NO_THROW(body->ApplyColor(&data));
  EXPECT_TRUE(log.Contains(LogType::Error, "has a positive chance"));
  EXPECT_EQ(body->bodyMaterial->GetColor(TrafficBodyBehaviour::ColorPropertyId()), Color(1, 0, 0, 1));
}

TEST_F(TrafficVehicleTest, ABrokenFirstBodyPickerIsReported) {
  auto* car = Car(0, 0, 0);
  auto* body = GameObject::Create("Body", car->GetTransform())->AddComponent<TrafficBodyBehaviour>();
  // A picker without a renderer finds no material, and initialisation refuses the car instead of
  // going on uncoloured.
  body->body.emplace_back();
  EXPECT_THROW(body->Initialize(car), std::exception);
}

TEST_F(TrafficVehicleTest, LightsStartOffAndRunningLightsLeaveTheBrakeLamps) {
  auto* car = Car(0, 0, 0);
  auto* go = GameObject::Create("Lights", car->GetTransform());
  auto* head = GameObject::Create("Head", go->GetTransform())->AddComponent<render::Renderer>();
  auto* brake = GameObject::Create("Brake", go->GetTransform())->AddComponent<render::Renderer>();
  auto* lights = go->AddComponent<TrafficVehicleLightBehaviour>();
  lights->headlights.lightsOnObjects.emplace_back(head);
  lights->brakelights.lightsOnObjects.emplace_back(brake);
  int offs = 0;
  // Subscribed before Initialize, since the event is raised during it.
  auto sub = lights->brakelights.onLightTurnedOff.SubscribeScoped([&] { ++offs; });
  lights->Initialize(car);
  EXPECT_EQ(offs, 1);  // forced off
  EXPECT_FALSE(head->IsEnabled());
  EXPECT_FALSE(brake->IsEnabled());
  // Brake lamps are not part of the running lights, so their renderer has to stay disabled.
  lights->SetRunningLights(true);
  EXPECT_TRUE(head->IsEnabled());
  EXPECT_FALSE(brake->IsEnabled());
  EXPECT_EQ(lights->headlights.GetStatus(), traffic::lights::VehicleLightDefinition::Status::On);
}
