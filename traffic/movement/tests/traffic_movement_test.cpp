#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/jobs/job_system.h"
#include "engine/physics/physics.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "traffic/movement/tests/traffic_test_scene.h"
#include "traffic/movement/traffic_movement_job.h"
#include "traffic/movement/traffic_road_movement.h"

using namespace engine;
using namespace traffic;
using traffic::movement::TrafficMovementJob;
using traffic::movement::TrafficRoadMovement;
using traffic::roads::LaneDirection;
using traffic::vehicles::TrafficVehicleInput;

namespace {

// One slot on a straight lane far from its next waypoint, stepped by the job alone.
struct OneSlotJob {
  Vector3 waypoints[2] = {Vector3(0, 0, 0), Vector3(0, 0, 1000)};
  int laneStart = 0, lane = 0, waypoint = 0;
  Vector3 position{0, 0, 0};
  float maxSpeed = 30, speed = 0;
  Vector3 forward{0, 0, 1};
  TrafficVehicleInput input;
  TrafficMovementJob job;

  OneSlotJob() {
    job.allWaypointPositions = waypoints;
    job.totalWaypointCount = 2;
    job.laneStartIndexes = &laneStart;
    job.currentLaneIndexes = &lane;
    job.currentWaypointIndex = &waypoint;
    job.vehiclePositions = &position;
    job.vehicleMaxSpeeds = &maxSpeed;
    job.vehicleCurrentSpeeds = &speed;
    job.vehicleForwardVectors = &forward;
    job.trafficVehicleInputs = &input;
    job.deltaTime = 0.02f;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) job.Execute(0);
  }
};

}  // namespace

TEST(TrafficMovementJob, ThrottleAndBrakeFollowTheirRates) {
  OneSlotJob a;
  a.input = {1, 0};
  a.Steps(50);  // 1 s
  EXPECT_NEAR(a.speed, 5.0f, 1e-3f);
  EXPECT_GT(a.position.z, 2.4f);

  OneSlotJob b;
  b.speed = 20;
  b.input = {0, 1};
  b.Steps(33);  // 0.66 s
  EXPECT_GT(b.speed, 0.0f);
  b.Steps(1);  // past 2/3 s
  EXPECT_FLOAT_EQ(b.speed, 0.0f);
  b.Steps(20);
  EXPECT_FLOAT_EQ(b.speed, 0.0f);

  OneSlotJob c;  // never above the lane's speed
  c.input = {1, 0};
  c.maxSpeed = 3;
  c.Steps(100);
  EXPECT_FLOAT_EQ(c.speed, 3.0f);
}

TEST(TrafficMovementJob, ASlotStandingOnItsTargetKeepsItsHeading) {
  OneSlotJob a;
  a.position = a.waypoints[1];
  a.forward = Vector3(1, 0, 0);
  a.speed = 10;
  a.Steps(1);
  EXPECT_FALSE(std::isnan(a.position.x) || std::isnan(a.forward.x));
  EXPECT_FLOAT_EQ(a.forward.x, 1.0f);
  EXPECT_NEAR(a.position.x, 0.2f, 1e-5f);
}

class RoadMovementTest : public engine::physics::testing::PhysicsFixture {
 protected:
  RoadMovementTest() {
    road = scene::MakeRoad("TestRoad", {LaneDirection::Forward, LaneDirection::Forward}, 50);
    auto* go = GameObject::Create("Movement - TestRoad");
    movement = go->AddComponent<TrafficRoadMovement>();
    movement->Setup(road.get(), 0, 3, LaneDirection::Forward);
    engine::physics::testing::MakeGround(40, 200, 10, -50)->SetLayer(Layers::NameToLayer("Road"));
  }
  std::unique_ptr<roads::RoadData> road;
  TrafficRoadMovement* movement = nullptr;
};

TEST_F(RoadMovementTest, AddVehiclePlacesAtLaneSpeedAndRefusesWhenFull) {
  auto* car = scene::MakeCar();
  ASSERT_TRUE(movement->AddVehicle(car, 1, 10, 72));
  EXPECT_EQ(car->vehicleIndex, 0);
  EXPECT_EQ(car->laneIndex, 1);
  EXPECT_TRUE(car->isFollowingRoad);
  EXPECT_NEAR(car->GetTransform()->Position().y, 0.5f, 1e-3f);  // snapped onto the road
  EXPECT_NEAR(car->GetTransform()->Position().z, 20.0f, 1e-3f);
  EXPECT_NEAR(movement->SlotSpeed(0), 72 * 0.277778f, 1e-4f);
  EXPECT_EQ(movement->ActiveVehicleCount(), 1);

  ASSERT_TRUE(movement->AddVehicle(scene::MakeCar(), 0, 5, 60));
  ASSERT_TRUE(movement->AddVehicle(scene::MakeCar(), 0, 30, 60));
  auto* extra = scene::MakeCar();
  EXPECT_FALSE(movement->AddVehicle(extra, 0, 40, 60));
  EXPECT_TRUE(log.Contains("All vehicle indexes are full"));
  EXPECT_EQ(movement->ActiveVehicleCount(), 3);
  EXPECT_EQ(extra->vehicleIndex, 0);                     // untouched
  EXPECT_FALSE(movement->AddVehicle(extra, 5, 0, 60));   // no such lane
  EXPECT_FALSE(movement->AddVehicle(extra, 0, 99, 60));  // no such waypoint
}

TEST_F(RoadMovementTest, FreeingTwiceOrAnUnusedSlotIsRefused) {
  ASSERT_TRUE(movement->AddVehicle(scene::MakeCar(), 0, 5, 60));
  EXPECT_TRUE(movement->FreeSlot(0));
  EXPECT_EQ(movement->ActiveVehicleCount(), 0);
  EXPECT_FALSE(movement->FreeSlot(0));
  EXPECT_TRUE(log.Contains("Index to free is either not assigned or already free. Status: -1"));
  EXPECT_FALSE(movement->FreeSlot(1));
  EXPECT_TRUE(log.Contains("Index to free is either not assigned or already free. Status: 0"));
  EXPECT_FALSE(movement->FreeSlot(-1));
  // A freed slot is reused first.
  auto* car = scene::MakeCar();
  ASSERT_TRUE(movement->AddVehicle(car, 0, 5, 60));
  EXPECT_EQ(car->vehicleIndex, 0);
}

TEST_F(RoadMovementTest, ABlockedSensorStartsAtHalfTheLaneSpeed) {
  engine::physics::testing::MakeBox(Vector3(0, 1, 27), Vector3(2, 2, 2), 1, "Player")
      ->GetGameObject()
      ->SetLayer(Layers::NameToLayer("PlayerVehicle"));
  Steps(1);
  auto* car = scene::MakeCar();
  ASSERT_TRUE(movement->AddVehicle(car, 0, 10, 36));
  EXPECT_NEAR(movement->SlotSpeed(0), 5.0f, 1e-3f);
  EXPECT_NEAR(Vec3::Magnitude(car->vehicleRigidbody->Velocity()), 5.0f, 1e-2f);
}

TEST_F(RoadMovementTest, CarsDriveAlongTheirLaneAndTheSameInputIsRaisedOnce) {
  auto* car = scene::MakeCar();
  ASSERT_TRUE(movement->AddVehicle(car, 0, 2, 36));
  int raised = 0;
  auto sub = car->OnInputChanged.SubscribeScoped([&](int, TrafficVehicleInput) { ++raised; });
  car->SetInput(0, 1);
  car->SetInput(0, 1);
  EXPECT_EQ(raised, 1);
  car->SetInput(1, 0);
  Seconds(2.0, 0.02f);
  EXPECT_GT(car->currentWaypointIndex, 8);
  EXPECT_EQ(car->nextWaypointIndex, car->currentWaypointIndex + 1);
  EXPECT_NEAR(car->GetTransform()->Position().x, 0.0f, 0.3f);
  EXPECT_NEAR(car->speed, 10.0f, 1e-3f);
}

TEST_F(RoadMovementTest, FarCarsMoveKinematicallyAndNearOnesAsBodies) {
  auto* observer = GameObject::Create("Observer");
  movement->SetObserver(observer->GetTransform());
  auto* near = scene::MakeCar("Near");
  auto* far = scene::MakeCar("Far");
  ASSERT_TRUE(movement->AddVehicle(near, 0, 2, 36));
  ASSERT_TRUE(movement->AddVehicle(far, 1, 45, 36));
  movement->switchToRigidbodyDistance = 50;
  Steps(3);
  EXPECT_FALSE(movement->SlotIsKinematic(0));
  EXPECT_FALSE(near->vehicleRigidbody->IsKinematic());
  EXPECT_TRUE(movement->SlotIsKinematic(1));
  EXPECT_TRUE(far->vehicleRigidbody->IsKinematic());
  const float z = far->GetTransform()->Position().z;
  Steps(10);
  EXPECT_GT(far->GetTransform()->Position().z, z + 1.0f);
}

TEST_F(RoadMovementTest, ACarAtTheLaneEndLosesTheRoad) {
  // The last waypoint of lane 0 aims at lane 1's first waypoint, 100 m back.
  auto* car = scene::MakeCar();
  ASSERT_TRUE(movement->AddVehicle(car, 0, 49, 36));
  Steps(5);
  EXPECT_FALSE(car->isFollowingRoad);
  EXPECT_EQ(car->currentWaypointIndex, -1);
  EXPECT_EQ(car->nextWaypointIndex, 0);
}

TEST_F(RoadMovementTest, TheJobRunsInParallelOrInlineToTheSameResult) {
  for (auto mode : {engine::jobs::JobMode::Serial, engine::jobs::JobMode::Parallel}) {
    engine::jobs::JobSystem::SetMode(mode);
    auto* go = GameObject::Create("Big");
    auto* big = go->AddComponent<TrafficRoadMovement>();
    big->Setup(road.get(), 0, 64, LaneDirection::Forward);
    auto* car = scene::MakeCar();
    ASSERT_TRUE(big->AddVehicle(car, 0, 2, 36));
    big->StepMovement(0.02f);
    EXPECT_NEAR(big->SlotSpeed(0), 10.0f, 1e-4f);
    Object::Destroy(go);
    Object::Destroy(car->GetGameObject());
    Frames(1);
  }
  engine::jobs::JobSystem::SetMode(engine::jobs::JobMode::Auto);
}

namespace {

// Cars far beyond the player's reach keep no body in the simulation; their sensors are answered
// from the order of the cars in their lane.
TEST_F(RoadMovementTest, AFarCarBrakesForASlowerOneAheadInItsLaneWithoutABody) {
  auto longRoad = scene::MakeRoad("LongRoad", {LaneDirection::Forward, LaneDirection::Forward}, 400);
  auto* far = GameObject::Create("Movement - LongRoad")->AddComponent<TrafficRoadMovement>();
  auto* observer = GameObject::Create("Observer");
  far->SetObserver(observer->GetTransform());
  far->Setup(longRoad.get(), 1, 4, LaneDirection::Forward);
  auto* slow = scene::MakeCar("Slow");
  auto* fast = scene::MakeCar("Fast");
  auto* beside = scene::MakeCar("Beside");
  ASSERT_TRUE(far->AddVehicle(slow, 0, 150, 36));
  ASSERT_TRUE(far->AddVehicle(fast, 0, 144, 72));
  ASSERT_TRUE(far->AddVehicle(beside, 1, 147, 72));
  Steps(2);
  EXPECT_TRUE(far->SlotIsOutOfReach(1));
  EXPECT_FALSE(fast->vehicleRigidbody->IsSimulated());
  engine::physics::RaycastHit hit;
  EXPECT_FALSE(engine::physics::Physics::Raycast(fast->GetTransform()->Position() + Vector3(-3, 0.5f, 0),
                                                 Vector3(1, 0, 0), hit, 10));
  Seconds(1.0, 0.02f);
  EXPECT_LT(fast->speed, 10.5f);             // braked to the slow car's pace
  EXPECT_NEAR(beside->speed, 20.0f, 1e-3f);  // a car of the other lane blocks nothing
  EXPECT_GT(slow->GetTransform()->Position().z - fast->GetTransform()->Position().z, 4.4f);
  // Whoever sets its input, the lane's answer holds from the next frame (one without a step).
  const TrafficVehicleInput held = fast->input;
  far->SetSlotInput(1, TrafficVehicleInput(held.brake, held.throttle));
  Frames(1, 0.001f);
  EXPECT_FLOAT_EQ(fast->input.throttle, held.throttle);
  EXPECT_FLOAT_EQ(fast->input.brake, held.brake);

  // The player comes near: the body is back where the car is, for contacts and rays.
  observer->GetTransform()->SetPosition(fast->GetTransform()->Position() - Vector3(0, 0, 30));
  Steps(1);
  EXPECT_FALSE(far->SlotIsOutOfReach(1));
  EXPECT_TRUE(fast->vehicleRigidbody->IsSimulated());
  ASSERT_TRUE(engine::physics::Physics::Raycast(fast->GetTransform()->Position() + Vector3(-3, 0.5f, 0),
                                                Vector3(1, 0, 0), hit, 10));
  EXPECT_EQ(hit.rigidbody, fast->vehicleRigidbody.Get());
}

}  // namespace

// A computer opponent far ahead of the player meets traffic with bodies, so its sensor sees the
// car ahead in its lane instead of driving through it; away from every racer the car rides its
// lane's height without touching the road.
TEST_F(RoadMovementTest, TrafficNearAnOpponentFarAheadOfThePlayerHasABody) {
  auto longRoad = scene::MakeRoad("LongRoad", {LaneDirection::Forward, LaneDirection::Forward}, 400);
  auto* moves = GameObject::Create("Movement - LongRoad")->AddComponent<TrafficRoadMovement>();
  auto* player = GameObject::Create("Player");
  moves->SetObserver(player->GetTransform());
  moves->Setup(longRoad.get(), 1, 4, LaneDirection::Forward);
  engine::physics::testing::MakeGround(40, 1000, 10, 300)->SetLayer(Layers::NameToLayer("Road"));
  auto* opponent = GameObject::Create("Opponent");
  opponent->SetLayer(Layers::NameToLayer("PlayerVehicle"));
  opponent->GetTransform()->SetPosition(Vector3(0, 0.5f, 300));
  opponent->AddComponent<engine::vehiclekit::VehicleController>();
  auto* ahead = scene::MakeCar("Ahead");
  auto* alone = scene::MakeCar("Alone");
  ASSERT_TRUE(moves->AddVehicle(ahead, 0, 170, 36));  // 40 m ahead of the opponent
  ASSERT_TRUE(moves->AddVehicle(alone, 1, 60, 36));   // far from both
  Steps(3);
  EXPECT_FALSE(moves->SlotIsOutOfReach(0));
  EXPECT_TRUE(ahead->vehicleRigidbody->IsSimulated());
  EXPECT_TRUE(moves->SlotIsOutOfReach(1));
  engine::physics::RaycastHit hit;
  const Vector3 from = opponent->GetTransform()->Position() + Vector3(0, 0.3f, 2.5f);
  ASSERT_TRUE(engine::physics::Physics::Raycast(from, Vector3(0, 0, 1), hit, 60,
                                                engine::LayerMask::GetMask({"TrafficVehicle"})));
  EXPECT_EQ(hit.rigidbody, ahead->vehicleRigidbody.Get());

  // Nobody counts it a racer any more: the car is beyond reach as far from the player.
  moves->observeRacers = false;
  Steps(1);
  EXPECT_TRUE(moves->SlotIsOutOfReach(0));
}

// The push that keeps a driven car planted is a force, so a car beside a racer sits the same
// whatever the physics step; as a push per step it doubled with a 100 Hz step.
TEST_F(RoadMovementTest, ADrivenCarsDownwardPushDoesNotDependOnTheStepRate) {
  auto* observer = GameObject::Create("Observer");
  movement->SetObserver(observer->GetTransform());
  float fallSpeed[2] = {};
  const float steps[2] = {0.02f, 0.01f};
  for (int i = 0; i < 2; ++i) {
    Time::SetFixedDeltaTime(steps[i]);
    auto* car = scene::MakeCar();
    ASSERT_TRUE(movement->AddVehicle(car, i, 10, 0));
    observer->GetTransform()->SetPosition(car->GetTransform()->Position());
    // Lifted clear of the ground, so only gravity and the push act on it for a moment.
    car->vehicleRigidbody->SetPosition(car->GetTransform()->Position() + Vector3(0, 20, 0));
    Seconds(0.1, steps[i]);
    fallSpeed[i] = -car->vehicleRigidbody->Velocity().y;
    ASSERT_TRUE(movement->FreeSlot(0) || movement->FreeSlot(1));
    Object::Destroy(car->GetGameObject());
    Steps(1);
  }
  Time::SetFixedDeltaTime(0.02f);
  EXPECT_GT(fallSpeed[0], 1.0f);
  EXPECT_NEAR(fallSpeed[1], fallSpeed[0], 0.1f * fallSpeed[0]);
}

TEST_F(RoadMovementTest, ADrivenCarAwayFromRacersRidesItsLaneAndFallsOnceItLeavesIt) {
  auto* observer = GameObject::Create("Observer");
  movement->SetObserver(observer->GetTransform());
  observer->GetTransform()->SetPosition(Vector3(0, 0, 5));
  auto* car = scene::MakeCar();
  ASSERT_TRUE(movement->AddVehicle(car, 0, 10, 36));  // 15 m from the observer
  Seconds(0.5, 0.02f);
  EXPECT_TRUE(movement->SlotRidesLane(0));
  EXPECT_FALSE(car->vehicleRigidbody->UseGravity());
  // Resting on the ground's top (y = 0) like a body at rest would, a few centimetres sunk in.
  EXPECT_NEAR(car->GetTransform()->Position().y, 0.75f, 0.06f);
  car->isFollowingRoad = false;
  Steps(1);
  EXPECT_FALSE(movement->SlotRidesLane(0));
  EXPECT_TRUE(car->vehicleRigidbody->UseGravity());
}

// On a climbing lane the job aims level at the next waypoint but rises by the whole segment, so
// a car it moves alone climbs off the lane as it nears each waypoint; cars without a road to
// rest on keep to the lane's height.
TEST_F(RoadMovementTest, CarsWithoutContactsKeepToAClimbingLanesHeight) {
  auto hill = std::make_unique<roads::RoadData>();
  hill->SetName("Hill");
  auto lane = std::make_unique<roads::LaneData>();
  lane->direction = LaneDirection::Forward;
  for (int i = 0; i < 400; ++i) lane->laneWaypoints.emplace_back(-30.0f, 0.2f * i, 2.0f * i);  // off the ground
  lane->splineIndexes.emplace_back(0, 400);
  hill->AddLane(std::move(lane));
  auto* moves = GameObject::Create("Movement - Hill")->AddComponent<TrafficRoadMovement>();
  auto* observer = GameObject::Create("Observer");
  moves->SetObserver(observer->GetTransform());
  moves->Setup(hill.get(), 1, 2, LaneDirection::Forward);
  struct Case {
    int waypoint;
    bool kinematic;  // else without a body
  } cases[] = {{20, true}, {100, false}};
  std::vector<vehicles::TrafficVehicle*> cars;
  for (const Case& c : cases) {
    cars.push_back(scene::MakeCar());
    ASSERT_TRUE(moves->AddVehicle(cars.back(), 0, c.waypoint, 72));
  }
  Seconds(1.0, 0.02f);
  for (std::size_t i = 0; i < cars.size(); ++i) {
    SCOPED_TRACE(cases[i].kinematic ? "kinematic" : "no body");
    EXPECT_EQ(moves->SlotIsOutOfReach(static_cast<int>(i)), !cases[i].kinematic);
    EXPECT_TRUE(moves->SlotIsKinematic(static_cast<int>(i)));
    EXPECT_TRUE(cars[i]->isFollowingRoad);
    const Vector3 p = cars[i]->GetTransform()->Position();
    EXPECT_GT(p.z, 2.0f * cases[i].waypoint + 15.0f);  // it drove on
    EXPECT_NEAR(p.y, 0.1f * p.z, 0.05f);
  }
}

// What a car is around a racer driving along +z: a body near it, kinematic ahead within reach,
// without a body behind it past the switch distance; its sensor casts rays only while the racer
// can be in their corridor (the lane order answers otherwise).
TEST_F(RoadMovementTest, AroundARacerCarsAreBodiesByDistanceAndCastRaysOnlyWhereItCanBeMet) {
  auto longRoad = scene::MakeRoad("LongRoad", {LaneDirection::Forward, LaneDirection::Forward}, 400);
  auto* moves = GameObject::Create("Movement - LongRoad")->AddComponent<TrafficRoadMovement>();
  auto* racer = GameObject::Create("Racer");
  racer->GetTransform()->SetPosition(Vector3(0, 0, 400));
  moves->SetObserver(racer->GetTransform());
  struct Case {
    const char* what;
    int lane;
    float z;
    bool body, kinematic, rays;
  } cases[] = {
      {"10 m ahead in its lane", 0, 410, true, false, false},
      {"10 m behind in its lane", 0, 390, true, false, true},
      {"beside it in the next lane", 1, 398, true, false, false},
      {"20 m behind", 0, 380, true, false, false},
      {"40 m ahead", 0, 440, true, true, false},
      {"40 m behind", 0, 360, false, true, false},
  };
  moves->Setup(longRoad.get(), 1, static_cast<int>(std::size(cases)), LaneDirection::Forward);
  for (const Case& c : cases)
    ASSERT_TRUE(moves->AddVehicle(scene::MakeCar(c.what), c.lane, static_cast<int>(c.z / 2), 36));
  moves->UpdatePhysicsSwitch();
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(!moves->SlotIsOutOfReach(i), cases[i].body);
    EXPECT_EQ(moves->SlotIsKinematic(i), cases[i].kinematic);
    EXPECT_EQ(moves->SlotCastsRays(i), cases[i].rays);
  }
}

// Cars far beyond the reach of every racer are not measured every step, so a car must still come
// in reach at the very step a racer is within the reach of it, however the racer got there.
TEST_F(RoadMovementTest, AFarCarComesInReachTheStepARacerIsWithinReachOfIt) {
  enum class Way { Drives, Jumps, Joins, ReachGrows, CarIsPlaced };
  const struct Case {
    const char* what;
    Way way;
  } cases[] = {
      {"a racer drives up at 250 km/h", Way::Drives},
      {"a racer is put back on the road beside it", Way::Jumps},
      {"another racer joins beside it", Way::Joins},
      {"the reach grows", Way::ReachGrows},
      {"the car is put on the lane beside the racer", Way::CarIsPlaced},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto longRoad = scene::MakeRoad("LongRoad", {LaneDirection::Forward, LaneDirection::Forward}, 500);
    auto* moves = GameObject::Create("Movement - LongRoad")->AddComponent<TrafficRoadMovement>();
    auto* racer = GameObject::Create("Racer");
    racer->GetTransform()->SetPosition(Vector3(0, 0, 100));
    moves->SetObserver(racer->GetTransform());
    moves->Setup(longRoad.get(), 1, 2, LaneDirection::Forward);
    auto* ground = engine::physics::testing::MakeGround(40, 1200, 10, -50);
    ground->SetLayer(Layers::NameToLayer("Road"));
    auto* car = scene::MakeCar("Far");
    ASSERT_TRUE(moves->AddVehicle(car, 1, 300, 36));  // 500 m ahead of the racer
    Steps(5);
    ASSERT_TRUE(moves->SlotIsOutOfReach(0));
    ASSERT_TRUE(moves->SlotRidesLane(0));
    // Where the car and the racer stand when the step starts, as the switch sees them.
    const auto distance = [&] {
      return Vec3::Magnitude(car->GetTransform()->Position() - racer->GetTransform()->Position());
    };
    const auto carZ = [&] { return car->GetTransform()->Position().z; };
    switch (c.way) {
      case Way::Drives: {
        bool reached = false;
        for (int step = 0; step < 600 && !reached; ++step) {
          racer->GetTransform()->SetPosition(racer->GetTransform()->Position() + Vector3(0, 0, 70.0f * 0.02f));
          reached = distance() <= moves->outOfReachDistance;
          Steps(1);
          ASSERT_EQ(moves->SlotIsOutOfReach(0), !reached) << "step " << step << " at " << distance() << " m";
        }
        EXPECT_TRUE(reached);
        break;
      }
      case Way::Jumps: racer->GetTransform()->SetPosition(Vector3(0, 0, carZ() - 30)); break;
      case Way::Joins: {
        auto* other = GameObject::Create("Other");
        other->GetTransform()->SetPosition(Vector3(0, 0, carZ() - 30));
        moves->AddObserver(other->GetTransform());
        break;
      }
      case Way::ReachGrows: moves->outOfReachDistance = distance() + 50; break;
      case Way::CarIsPlaced:
        moves->PlaceVehicleOnLane(car, 1, 80);  // 60 m ahead of the racer
        break;
    }
    if (c.way != Way::Drives) {
      Steps(1);
      EXPECT_FALSE(moves->SlotIsOutOfReach(0));
    }
    Object::DestroyImmediate(moves->GetGameObject());
    Object::DestroyImmediate(racer);
    Object::DestroyImmediate(ground);
    Object::DestroyImmediate(car->GetGameObject());
  }
}
