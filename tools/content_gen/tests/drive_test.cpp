// A car with the vehicle kit's default tuning, placed on a lane of a generated main road, drives
// 500 m through the first bend while its path tracker follows it; the car steers by the kit's
// lane centring towards the tracker's points ahead.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/vehicles/vehicle_path_runtime_data.h"
#include "engine/assets/addressables.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/world_fixture.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "engine/vehiclekit/vehicle_input.h"
#include "engine/vehiclekit/vehicle_tuning.h"
#include "traffic/roads/road_data.h"

using namespace engine;
using core::vehicles::VehiclePathRuntimeData;
using traffic::roads::RoadData;

namespace {

// The car's path behaviour for the test: owns the main path and refreshes it every frame.
class TestPathBehaviour final : public Component, public core::vehicles::IVehiclePathBehaviour {
 public:
  vehiclekit::VehicleController* car = nullptr;
  std::unique_ptr<VehiclePathRuntimeData> mainPath;

  vehiclekit::VehicleController* GetVehicleController() const override { return car; }
  bool UseForwardPrediction() const override { return false; }
  float PredictionVelocityMultiplier() const override { return 0.1f; }
  float MinPredictionDistance() const override { return 1.0f; }
  float MaxPredictionDistance() const override { return 4.0f; }
  VehiclePathRuntimeData* MainSteerPathData() const override { return mainPath.get(); }
  const Object* PathLogContext() const override { return GetGameObject(); }

 protected:
  void Update() override {
    if (mainPath) mainPath->UpdateWaypointIndices();
  }
};

// Holds a cruising speed: full throttle below it, a little above.
class CruiseInput final : public vehiclekit::VehicleInputProvider {
 public:
  vehiclekit::VehicleController* car = nullptr;
  float cruiseKmh = 90.0f;
  float GetThrottleInput() override { return car && car->Speed() < cruiseKmh ? 1.0f : 0.15f; }
};

// Ground-plane distance from p to the lane's segments on either side of waypoint i.
float GroundDistanceToLine(const Vector3& p, const traffic::roads::LaneData& lane, int i) {
  float best = INFINITY;
  for (int k = std::max(0, i - 1); k <= i && k + 1 < lane.WaypointCount(); ++k) {
    const Vector2 a(lane.laneWaypoints[k].x, lane.laneWaypoints[k].z);
    const Vector2 b(lane.laneWaypoints[k + 1].x, lane.laneWaypoints[k + 1].z);
    const Vector2 q(p.x, p.z);
    const float t = std::clamp(glm::dot(q - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
    best = std::min(best, glm::length(q - (a + (b - a) * t)));
  }
  return best;
}

class DriveOnGeneratedRoad : public engine::testing::WorldFixture {
 protected:
  DriveOnGeneratedRoad() {
    Layers::SetName(8, "Road");
    Layers::SetName(9, "PlayerVehicle");
    Layers::SetName(10, "TrafficVehicle");
  }
  ~DriveOnGeneratedRoad() override { Layers::ResetToDefaults(); }
};

}  // namespace

TEST_F(DriveOnGeneratedRoad, DefaultCarTracksItsLaneForFiveHundredMetres) {
  auto scene = assets::Addressables::LoadSceneAsync("Maps/CoastalHighway", LoadSceneMode::Additive);
  auto roadLoad = assets::Addressables::LoadAssetAsync("Roads/CoastalHighway_MainRoad");
  ASSERT_TRUE(FramesUntil([&] { return scene.IsDone() && roadLoad.IsDone(); }));
  ASSERT_TRUE(scene.Succeeded()) << scene.Error();
  auto* road = roadLoad.ResultAs<RoadData>();
  ASSERT_NE(road, nullptr) << roadLoad.Error();

  const auto& lane = road->lanes[0];
  const int start = 100;  // 200 m in: the first bend begins at 300 m
  const Vector3 from = lane.laneWaypoints[start];
  const Vector3 ahead = lane.laneWaypoints[start + 1];
  GameObject* go = GameObject::Create("PlayerCar");
  go->SetLayer(9);
  go->GetTransform()->SetPositionAndRotation(from + Vector3(0, 0.3f, 0), Quat::LookRotation(ahead - from));
  const auto tuning = vehiclekit::VehicleTuning::LoadFile(engine::testing::SourceDir() + "/content/vehicles/default_tuning.json");
  EXPECT_EQ(tuning, vehiclekit::VehicleTuning{});  // the kit's default tuning
  auto* car = go->AddComponent<vehiclekit::VehicleController>(tuning);
  auto* input = go->AddComponent<CruiseInput>();
  input->car = car;
  auto* path = go->AddComponent<TestPathBehaviour>();
  path->car = car;
  path->mainPath = std::make_unique<VehiclePathRuntimeData>(path, road);
  path->mainPath->SetLaneWaypointIndex(0, start);
  VehiclePathRuntimeData& tracker = *path->mainPath;
  ASSERT_NE(car->SteeringStabilizer(), nullptr);
  car->SteeringStabilizer()->shouldCenterLane = true;
  car->SteeringStabilizer()->SetLaneTargetProvider([&tracker]() -> std::optional<Vector3> {
    return tracker.GetWaypointPosition(tracker.CurrentLane(), tracker.GetCurrentWaypointIndex() + 6);
  });

  const float dt = world->GetTime().fixedDeltaTime;
  int worstIndexError = 0, frames = 0;
  float worstOffLine = 0, topSpeed = 0;  // metres from the lane's line, km/h
  bool alwaysOnLane0 = true;
  while (tracker.GetCurrentWaypointIndex() < start + 250 && frames < 60 * 50) {
    world->Step(dt);
    ++frames;
    if (frames < 25) continue;  // settling on the suspension
    const Vector3 at = car->GetRigidbody()->Position();
    int nearest = 0;
    lane.GetClosestWaypoint(at, nearest);
    worstIndexError = std::max(worstIndexError, std::abs(tracker.GetCurrentWaypointIndex() - nearest));
    worstOffLine = std::max(worstOffLine, GroundDistanceToLine(at, lane, nearest));
    alwaysOnLane0 = alwaysOnLane0 && tracker.CurrentLane() == 0;
    topSpeed = std::max(topSpeed, car->Speed());
  }
  std::printf("drove to waypoint %d in %.1f s, top %.0f km/h; worst index error %d, worst off the line %.2f m\n",
              tracker.GetCurrentWaypointIndex(), frames * dt, topSpeed, worstIndexError, worstOffLine);
  EXPECT_GE(tracker.GetCurrentWaypointIndex(), start + 250) << "did not cover 500 m";
  EXPECT_TRUE(alwaysOnLane0);
  EXPECT_LE(worstIndexError, 1);
  EXPECT_LT(worstOffLine, 1.0f);  // inside its 3.5 m lane all along
  EXPECT_GT(topSpeed, 80.0f);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}
