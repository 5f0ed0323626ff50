// Cars placed on a lane of a generated main road drive 500 m through the first bend while their
// path tracker follows them; they steer by the kit's lane centring towards the tracker's points.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/vehicles/vehicle_path_runtime_data.h"
#include "engine/assets/addressables.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/scene/physics_scene.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "engine/vehiclekit/vehicle_input.h"
#include "engine/vehiclekit/vehicle_tuning.h"
#include "tools/content_gen/car_generator.h"
#include "tools/content_gen/content_set.h"
#include "traffic/roads/road_data.h"
#include "app/types/types.h"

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

class DriveOnGeneratedRoad : public engine::testing::PhysicsSceneFixture {
 protected:
  DriveOnGeneratedRoad() { app::RegisterGameTypes(); }
};

struct DriveResult {
  bool loaded = false;
  int startIndex = 0, endIndex = 0, worstIndexError = 0;
  float worstOffLine = 0, topSpeed = 0, seconds = 0;
  bool alwaysOnLane = true;
};

// Places the car on the lane's point 100 (200 m in, before the first bend), cruises at 90 km/h
// steered by the kit's lane centring towards the tracker's points 12 m ahead, and follows the
// tracker against a full scan of the lane every step until 500 m are covered.
DriveResult DriveAndTrack(engine::World& world, const std::string& map, const vehiclekit::VehicleTuning& tuning,
                          int laneIndex) {
  DriveResult r;
  auto scene = assets::Addressables::LoadSceneAsync("Maps/" + map, LoadSceneMode::Additive);
  auto roadLoad = assets::Addressables::LoadAssetAsync("Roads/" + map + "_MainRoad");
  if (!world.StepUntil([&] { return scene.IsDone() && roadLoad.IsDone(); }, 600)) return r;
  auto* road = roadLoad.ResultAs<RoadData>();
  if (!scene.Succeeded() || !road) return r;
  r.loaded = true;

  const auto& lane = road->lanes[laneIndex];
  const int start = 100;
  const Vector3 from = lane.laneWaypoints[start];
  const Vector3 ahead = lane.laneWaypoints[start + 1];
  GameObject* go = GameObject::Create("PlayerCar");
  go->SetLayer(9);
  go->GetTransform()->SetPositionAndRotation(from + Vector3(0, 0.3f, 0), Quat::LookRotation(ahead - from));
  auto* car = go->AddComponent<vehiclekit::VehicleController>(tuning);
  auto* input = go->AddComponent<CruiseInput>();
  input->car = car;
  auto* path = go->AddComponent<TestPathBehaviour>();
  path->car = car;
  path->mainPath = std::make_unique<VehiclePathRuntimeData>(path, road);
  path->mainPath->SetLaneWaypointIndex(laneIndex, start);
  VehiclePathRuntimeData& tracker = *path->mainPath;
  car->SteeringStabilizer()->shouldCenterLane = true;
  car->SteeringStabilizer()->SetLaneTargetProvider([&tracker]() -> std::optional<Vector3> {
    return tracker.GetWaypointPosition(tracker.CurrentLane(), tracker.GetCurrentWaypointIndex() + 6);
  });

  const float dt = world.GetTime().fixedDeltaTime;
  int frames = 0;
  r.startIndex = start;
  while (tracker.GetCurrentWaypointIndex() < start + 250 && frames < 60 * 50) {
    world.Step(dt);
    ++frames;
    if (frames < 25) continue;  // settling on the suspension
    const Vector3 at = car->GetRigidbody()->Position();
    int nearest = 0;
    lane.GetClosestWaypoint(at, nearest);
    r.worstIndexError = std::max(r.worstIndexError, std::abs(tracker.GetCurrentWaypointIndex() - nearest));
    r.worstOffLine = std::max(r.worstOffLine, GroundDistanceToLine(at, lane, nearest));
    r.alwaysOnLane = r.alwaysOnLane && tracker.CurrentLane() == laneIndex;
    r.topSpeed = std::max(r.topSpeed, car->Speed());
  }
  r.endIndex = tracker.GetCurrentWaypointIndex();
  r.seconds = static_cast<float>(frames) * dt;
  std::printf("%s lane %d: to waypoint %d in %.1f s, top %.0f km/h; worst index error %d, worst off the line %.2f m\n",
              map.c_str(), laneIndex, r.endIndex, r.seconds, r.topSpeed, r.worstIndexError, r.worstOffLine);
  Object::Destroy(go);
  auto unload = assets::Addressables::UnloadSceneAsync(scene);
  world.StepUntil([&] { return unload.IsCompleted(); }, 600);
  assets::Addressables::Release(roadLoad);
  return r;
}

void ExpectTracked(const DriveResult& r) {
  ASSERT_TRUE(r.loaded);
  EXPECT_GE(r.endIndex, r.startIndex + 250) << "did not cover 500 m";
  EXPECT_TRUE(r.alwaysOnLane);
  EXPECT_LE(r.worstIndexError, 1);  // the tracker's point is the lane's nearest point
  EXPECT_LT(r.worstOffLine, 1.0f);  // inside its 3.5 m lane all along
  EXPECT_GT(r.topSpeed, 80.0f);
}

}  // namespace

TEST_F(DriveOnGeneratedRoad, DefaultCarTracksItsLaneForFiveHundredMetres) {
  const auto tuning = vehiclekit::VehicleTuning::LoadFile(engine::testing::SourceDir() + "/content/" +
                                                          tools::content_gen::CarTuningPath("Hatchback"));
  ASSERT_EQ(tuning, vehiclekit::VehicleTuning{});  // the kit's default tuning
  for (const char* map : {"CoastalHighway", "DesertCanyon"}) {
    SCOPED_TRACE(map);
    ExpectTracked(DriveAndTrack(*world, map, tuning, 0));
  }
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(DriveOnGeneratedRoad, EveryCatalogueCarTracksTheOuterLane) {
  for (const auto& car : tools::content_gen::DefaultCars()) {
    SCOPED_TRACE(car.id);
    ExpectTracked(DriveAndTrack(*world, "CoastalHighway", car.tuning, 1));
  }
  EXPECT_EQ(log.Count(LogType::Error), 0);
}
