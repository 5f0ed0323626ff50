/*
 * Checks the level spawner in a simulated world: the rotation repair on its own, then whole cars
 * loaded from the catalogue. The fixture builds one road as plain data, and each test adds the
 * ground it needs, because lane points alone give the road probe nothing to hit. Spawns are
 * asynchronous, so the tests step frames until the task completes and only then read the car. The
 * tests of placing on the path also give the car a steer path by hand, since PlaceOnPath does
 * nothing without one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/vehicles/types.h"
#include "core/vehicles/vehicle_data_container.h"
#include "core/vehicles/vehicle_path_runtime_data.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/world_fixture.h"
#include "foundation/loader/types.h"
#include "traffic/roads/road_data.h"
#include "traffic/roads/types.h"
#include "vehicle/behaviours/types.h"
#include "vehicle/behaviours/vehicle_behaviour_controller.h"
#include "vehicle/behaviours/vehicle_path_behaviour.h"
#include "vehicle/dashboard/vehicle_dashboard_behaviour.h"
#include "vehicle/spawners/level_vehicle_spawner.h"

namespace vehicle::spawners {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Both rotations must have unit length. The dot product is then the cosine of half the angle
// between them: 1 for the same turn, 0 for a half turn.
void ExpectSameRotation(Quaternion a, Quaternion b) {
  // q and -q turn the same way.
  const float dot = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  EXPECT_NEAR(std::abs(dot), 1.0f, 1e-4f);
}

TEST(LevelSpawnerRotations, ZeroAndBrokenRotationsStandTheCarUpright) {
  const Quaternion turned = engine::Quat::Euler(0, 90, 0);
  struct Case {
    Quaternion in, expected;
  };
  // The first component is w, so {2, 0, 0, 0} is an identity of length 2 that only needs
  // normalising. The NaN case must not reach the division by the length.
  for (const Case& c :
       {Case{{0, 0, 0, 0}, engine::Quat::Identity()}, Case{turned, turned},
        Case{{2, 0, 0, 0}, engine::Quat::Identity()}, Case{{std::nanf(""), 0, 0, 0}, engine::Quat::Identity()}})
    ExpectSameRotation(UsableRotation(c.in), c.expected);
}

// A content car spawned on a straight two-lane road over a flat ground on the road layer.
class LevelSpawnerTest : public engine::testing::WorldFixture {
 protected:
  LevelSpawnerTest() {
    // The road probe finds its layer by the name "Road", so the name must exist before any car is
    // placed.
    engine::Layers::SetName(8, "Road");
    foundation::loader::RegisterLoaderTypes();
    core::vehicles::RegisterVehiclesTypes();
    traffic::roads::RegisterRoadsTypes();
    vehicle::behaviours::RegisterBehavioursTypes();
    vehicle::dashboard::RegisterDashboardTypes();
    // Lanes 0 and 1 run along +z at x = 0 and x = 4, with points 0 to 49 spaced 5 apart: point 10
    // of lane 1 is (4, 0, 50).
    for (float x : {0.0f, 4.0f}) {
      auto lane = std::make_unique<traffic::roads::LaneData>();
      for (int i = 0; i < 50; ++i) lane->laneWaypoints.push_back({x, 0.0f, 5.0f * static_cast<float>(i)});
      road.AddLane(std::move(lane));
    }
  }
  // Puts the layer names back, so that the "Road" name does not carry over into later tests.
  ~LevelSpawnerTest() override { engine::Layers::ResetToDefaults(); }

  // Makes a box whose top face is at the given height: it is 1 thick, so its centre lies half a
  // unit lower. It covers z from -50 to 250, which leaves room before the road's first point.
  void MakeGround(float height) {
    auto* ground = engine::GameObject::Create("Ground");
    ground->SetLayer(8);
    ground->GetTransform()->SetPosition({0, height - 0.5f, 100});
    ground->AddComponent<engine::physics::BoxCollider>(Vector3(40, 1, 300));
    // The collider must be in its final place in the physics scene before a car probes for it.
    engine::physics::Physics::SyncTransforms();
  }

  // Returns null when the catalogue is empty or the spawn takes more than 300 frames, so callers
  // assert on the result first. With no parent, the lane point is a world position.
  VehicleController* SpawnCar(Quaternion rotation, int lane, int point) {
    auto* catalogue = core::vehicles::VehicleDataContainer::Instance();
    if (!catalogue || catalogue->DataList().empty()) return nullptr;
    auto spawn = spawner.SpawnOnLane(catalogue->DataList()[0].get(), nullptr, rotation, &road, lane, point);
    if (!FramesUntil([&spawn] { return spawn.IsCompleted(); }, 300)) return nullptr;
    return spawn.Result();
  }

  static behaviours::VehiclePathBehaviour* PathOf(VehicleController* car) {
    return car->GetGameObject()
        ->GetComponent<behaviours::VehicleBehaviourController>()
        ->GetBehaviour<behaviours::VehiclePathBehaviour>(true);
  }

  traffic::roads::RoadData road;
  LevelVehicleSpawner spawner;
};

// The ground lies 2 above the lane points, so the height can only come from the probe, while x and
// z must stay those of the lane point. The zero rotation also goes through UsableRotation here.
TEST_F(LevelSpawnerTest, ACarStandsOnTheRoadAtItsLanePointWithItsStartLaneKnown) {
  MakeGround(2.0f);
  VehicleController* car = SpawnCar({0, 0, 0, 0}, 1, 10);
  ASSERT_NE(car, nullptr);
  ASSERT_EQ(VehicleSpawner::SpawnedVehicles().size(), 1u);
  EXPECT_EQ(VehicleSpawner::SpawnedVehicles().front(), car);
  const Vector3 at = car->GetGameObject()->GetTransform()->Position();
  EXPECT_FLOAT_EQ(at.x, 4.0f);
  EXPECT_FLOAT_EQ(at.z, 50.0f);
  // The first wheel's centre two radii above the road: its lowest point one radius up.
  const auto& wheel = *car->Wheels().front();
  // Subtracting 2, the ground's height, leaves the wheel centre's height above the road.
  EXPECT_NEAR(wheel.WorldPosition().y - 2.0f, 2.0f * wheel.Radius(), 0.02f);
  ExpectSameRotation(car->GetGameObject()->GetTransform()->Rotation(), engine::Quat::Identity());
  auto* path = PathOf(car);
  ASSERT_NE(path, nullptr);
  // SpawnOnLane hands the lane and point to the path behaviour after the car is initialised; these
  // lines check that they arrived.
  EXPECT_EQ(path->StartLaneIndex(), 1);
  EXPECT_EQ(path->StartWaypointIndex(), 10);
  EXPECT_FALSE(log.Contains(engine::LogType::Error, "Could not detect road below vehicle"));
}

// No ground is made, so the ray hits nothing and the lane point's height, 0, is kept. A missing
// road is logged but does not fail the spawn.
TEST_F(LevelSpawnerTest, WithoutARoadBelowTheCarKeepsTheLaneHeightAndSaysSo) {
  VehicleController* car = SpawnCar(engine::Quat::Identity(), 0, 3);
  ASSERT_NE(car, nullptr);
  EXPECT_FLOAT_EQ(car->GetGameObject()->GetTransform()->Position().y, 0.0f);
  EXPECT_TRUE(
      log.Contains(engine::LogType::Error, "Could not detect road below vehicle. Returning default spawn position"));
}

TEST_F(LevelSpawnerTest, PlacedOnThePathTheCarFacesTheNextPointAndMovesAtTheSpeed) {
  MakeGround(0.0f);
  // The 45 degree heading is wrong on purpose: PlaceOnPath has to replace it with the lane's own
  // direction.
  VehicleController* car = SpawnCar(engine::Quat::Euler(0, 45, 0), 0, 4);
  ASSERT_NE(car, nullptr);
  auto* path = PathOf(car);
  ASSERT_NE(path, nullptr);
  // The behaviour gets its controller some frames after the spawn; the steer path is set by hand
  // only after that.
  ASSERT_TRUE(FramesUntil([path] { return path->GetVehicleController() != nullptr; }, 30));
  path->mainSteerPathData = std::make_unique<core::vehicles::VehiclePathRuntimeData>(path, &road);
  path->mainSteerPathData->SetCurrentLane(0);
  // Point 4 is at z = 20 and the next at z = 25, so the heading is straight along +z, the identity
  // rotation.
  path->mainSteerPathData->SetLaneWaypointIndex(0, 4);
  // Speed 0 must still turn the car and leave it non-kinematic; 12 must appear wholly in z.
  for (float speed : {0.0f, 12.0f}) {
    SCOPED_TRACE(speed);
    // Gives the car a spin, so that the check for zero below shows that PlaceOnPath removed it.
    car->GetRigidbody()->SetAngularVelocity({0, 3, 0});
    spawner.PlaceOnPath(car, speed);
    ExpectSameRotation(car->GetRigidbody()->Rotation(), engine::Quat::Identity());
    EXPECT_NEAR(engine::Vec3::Magnitude(car->GetRigidbody()->AngularVelocity()), 0.0f, 1e-5f);
    const Vector3 v = car->GetRigidbody()->Velocity();
    EXPECT_NEAR(v.z, speed, 1e-3f);
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_FALSE(car->GetRigidbody()->IsKinematic());
  }
  // At the lane's last point the next point is the same one: the car keeps its heading and stands.
  car->GetRigidbody()->SetRotation(engine::Quat::Euler(0, 30, 0));
  // Point 49 is the last one, so the vector to the next point is zero and gives no heading. The 30
  // degree yaw must survive, and the speed of 12 must not be applied, as there is no direction for
  // it.
  path->mainSteerPathData->SetLaneWaypointIndex(0, 49);
  spawner.PlaceOnPath(car, 12.0f);
  ExpectSameRotation(car->GetRigidbody()->Rotation(), engine::Quat::Euler(0, 30, 0));
  EXPECT_NEAR(engine::Vec3::Magnitude(car->GetRigidbody()->Velocity()), 0.0f, 1e-5f);
}

// A road with an oncoming lane (x = -4, running back to z = 0) beside the two forward ones, on a
// surface that starts where the road starts: a car put back on the path must face the race's
// way and stand on the road, whichever lane its path last followed and wherever it was facing.
TEST_F(LevelSpawnerTest, PutBackOnThePathTheCarFacesTheRaceDirectionOnTheRoad) {
  auto oncoming = std::make_unique<traffic::roads::LaneData>();
  oncoming->direction = traffic::roads::LaneDirection::Backward;
  // The points are pushed from the far end, so point p lies at z = 5 * (49 - p): point 49 is the
  // road's start at z = 0 and point 25 is at z = 120.
  for (int i = 49; i >= 0; --i) oncoming->laneWaypoints.push_back({-4.0f, 0.0f, 5.0f * static_cast<float>(i)});
  road.AddLane(std::move(oncoming));
  auto* surface = engine::GameObject::Create("Road");
  surface->SetLayer(8);
  // The box covers z from 0 to 250, so there is no road behind z = 0. A wheel probed there while
  // the car still faces back would miss it.
  surface->GetTransform()->SetPosition({0, -0.5f, 125});
  surface->AddComponent<engine::physics::BoxCollider>(Vector3(40, 1, 250));
  engine::physics::Physics::SyncTransforms();
  // Spawning on lane 1 makes forward the race direction, as RespawnLane takes it from the start
  // lane.
  VehicleController* car = SpawnCar(engine::Quat::Identity(), 1, 10);
  ASSERT_NE(car, nullptr);
  auto* path = PathOf(car);
  ASSERT_NE(path, nullptr);
  ASSERT_TRUE(FramesUntil([path] { return path->GetVehicleController() != nullptr; }, 30));
  path->mainSteerPathData = std::make_unique<core::vehicles::VehiclePathRuntimeData>(path, &road);
  auto& steer = *path->mainSteerPathData;
  struct Case {
    const char* what;
    int lane, point;  // the lane the path follows and its point there (along the lane)
    float heading;    // the car's yaw before, degrees
    int expectedLane;
  } cases[] = {
      {"oncoming lane at the road's start", 2, 49, 180, 0},
      {"oncoming lane mid-road", 2, 25, 180, 0},
      {"own lane at the road's start, facing back", 0, 0, 180, 0},
      {"own lane mid-road, turned sideways", 1, 20, 90, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so that a missed road is reported against the case that caused it.
    log.Clear();
    const Vector3 at = road.lanes[c.lane].laneWaypoints[static_cast<std::size_t>(c.point)];
    // Turns the case's z into a forward point number: z = 120 gives 24, whose counterpart on the
    // oncoming lane is 49 - 24 = 25. RespawnLane compares the lanes by their tracked points, so
    // all three must lie level with the car.
    const int alongForward = static_cast<int>(at.z / 5.0f);
    steer.SetLaneWaypointIndex(0, alongForward);
    steer.SetLaneWaypointIndex(1, alongForward);
    steer.SetLaneWaypointIndex(2, 49 - alongForward);
    steer.SetLaneWaypointIndex(c.lane, c.point);
    // Stands the car 1 above its point with the wrong heading, as after a crash; PlaceOnPath has
    // to correct both.
    car->GetGameObject()->GetTransform()->SetPositionAndRotation(at + Vector3(0, 1, 0),
                                                                 engine::Quat::Euler(0, c.heading, 0));
    engine::physics::Physics::SyncTransforms();
    spawner.PlaceOnPath(car, 10.0f);
    EXPECT_EQ(steer.CurrentLane(), c.expectedLane);
    ExpectSameRotation(car->GetRigidbody()->Rotation(), engine::Quat::Identity());
    EXPECT_NEAR(car->GetRigidbody()->Velocity().z, 10.0f, 1e-3f);
    const Vector3 placed = car->GetGameObject()->GetTransform()->Position();
    // The points of a lane share one x, so its first point is enough to tell which lane the car
    // was put on.
    EXPECT_NEAR(placed.x, road.lanes[c.expectedLane].laneWaypoints.front().x, 1e-3f);
    EXPECT_NEAR(placed.z, at.z, 1e-3f);
    const auto& wheel = *car->Wheels().front();
    EXPECT_NEAR(wheel.WorldPosition().y, 2.0f * wheel.Radius(), 0.02f);
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "Could not detect road below vehicle"));
  }
}

TEST_F(LevelSpawnerTest, MissingRoadOrLaneFailsTheSpawnAndListsNoCar) {
  auto* catalogue = core::vehicles::VehicleDataContainer::Instance();
  ASSERT_NE(catalogue, nullptr);
  // Neither call reaches the loading step: the road and the lane index are checked first, and the
  // exception ends up in the task. Lane 5 is outside the two lanes of the fixture.
  auto noRoad = spawner.SpawnOnLane(catalogue->DataList()[0].get(), nullptr, engine::Quat::Identity(), nullptr, 0, 0);
  auto noLane = spawner.SpawnOnLane(catalogue->DataList()[0].get(), nullptr, engine::Quat::Identity(), &road, 5, 0);
  FramesUntil([&] { return noRoad.IsCompleted() && noLane.IsCompleted(); }, 60);
  EXPECT_TRUE(noRoad.IsFaulted());
  EXPECT_TRUE(noLane.IsFaulted());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "RoadData is null"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "roadData.lanes[laneIndex] is null: 5"));
  // A car is listed only after it has loaded, so a spawn refused earlier leaves no entry.
  EXPECT_TRUE(VehicleSpawner::SpawnedVehicles().empty());
}

TEST_F(LevelSpawnerTest, AStartPointOffTheLaneFailsTheSpawnWithOneLine) {
  auto* catalogue = core::vehicles::VehicleDataContainer::Instance();
  ASSERT_NE(catalogue, nullptr);
  const int count = road.lanes[0].WaypointCount();
  // The values just outside both ends of the lane: with 50 points the valid ones are 0 to 49, so
  // -1 and 50 must fail.
  for (const int point : {-1, count}) {
    SCOPED_TRACE(point);
    log.Clear();
    auto spawn =
        spawner.SpawnOnLane(catalogue->DataList()[0].get(), nullptr, engine::Quat::Identity(), &road, 0, point);
    FramesUntil([&] { return spawn.IsCompleted(); }, 60);
    EXPECT_TRUE(spawn.IsFaulted());
    // Expects exactly one line, with the point, the count and the lane in it, for example
    // "waypoint 50 of 50 on lane 0 - ".
    EXPECT_EQ(
        log.CountContaining("roadData.lanes[laneIndex].laneWaypoints[waypointIndex] is outside the lane: waypoint " +
                            std::to_string(point) + " of " + std::to_string(count) + " on lane 0 - "),
        1);
  }
  EXPECT_TRUE(VehicleSpawner::SpawnedVehicles().empty());
}

// The level's roads are released right after the cars: the cars must stop reading them at once,
// not when their asynchronous release completes.
TEST_F(LevelSpawnerTest, ReleasedCarsLeaveTheRoadAtOnce) {
  MakeGround(2.0f);
  VehicleController* car = SpawnCar({0, 0, 0, 1}, 1, 10);
  ASSERT_NE(car, nullptr);
  // No frame is stepped between this call and the check, so the car must be switched off inside
  // the call itself.
  spawner.ReleaseAllVehicles();
  EXPECT_FALSE(car->GetGameObject()->ActiveInHierarchy());
}

}  // namespace
}  // namespace vehicle::spawners
