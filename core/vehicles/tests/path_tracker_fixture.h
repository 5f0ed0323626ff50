#pragma once
#include <memory>
#include <vector>

#include "core/vehicles/vehicle_path_runtime_data.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/scene/physics_scene.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "traffic/roads/road_data.h"

namespace core::vehicles::testing {

// Stands in for the vehicle path behaviour: the car, the prediction settings and the main path.
class FakePathBehaviour : public IVehiclePathBehaviour {
 public:
  explicit FakePathBehaviour(engine::vehiclekit::VehicleController* car) : car(car) {}
  engine::vehiclekit::VehicleController* GetVehicleController() const override { return car; }
  bool UseForwardPrediction() const override { return useForwardPrediction; }
  float PredictionVelocityMultiplier() const override { return predictionVelocityMultiplier; }
  float MinPredictionDistance() const override { return minPredictionDistance; }
  float MaxPredictionDistance() const override { return maxPredictionDistance; }
  VehiclePathRuntimeData* MainSteerPathData() const override { return main; }
  const engine::Object* PathLogContext() const override { return car ? car->GetGameObject() : nullptr; }

  engine::vehiclekit::VehicleController* car;
  bool useForwardPrediction = false;
  float predictionVelocityMultiplier = 0.1f;
  float minPredictionDistance = 1.0f;
  float maxPredictionDistance = 4.0f;
  VehiclePathRuntimeData* main = nullptr;
};

// Four straight lanes along +z, 3.5 m apart, a waypoint every 2 m, spline pieces of 100 points.
// Lanes 0 and 1 run forward (x = 1.75, 5.25), lanes 2 and 3 backward (x = -1.75, -5.25), so
// their point k lies at z = 2 (count - 1 - k).
inline std::unique_ptr<traffic::roads::RoadData> StraightRoad(int count = 400) {
  auto road = std::make_unique<traffic::roads::RoadData>();
  road->SetName("Straight");
  const float xs[] = {1.75f, 5.25f, -1.75f, -5.25f};
  for (int k = 0; k < 4; ++k) {
    auto lane = std::make_unique<traffic::roads::LaneData>();
    lane->direction = k < 2 ? traffic::roads::LaneDirection::Forward : traffic::roads::LaneDirection::Backward;
    for (int i = 0; i < count; ++i) {
      const int along = k < 2 ? i : count - 1 - i;
      lane->laneWaypoints.emplace_back(xs[k], 0.0f, 2.0f * static_cast<float>(along));
    }
    for (int first = 0; first < count; first += 100)
      lane->splineIndexes.emplace_back(first, std::min(first + 100, count));
    road->AddLane(std::move(lane));
  }
  return road;
}

class PathTrackerFixture : public engine::testing::PhysicsSceneFixture {
 protected:
  // A flat square of ground centred on the origin, made of two triangles.
  engine::GameObject* Ground(float half = 2000.0f) {
    return engine::testing::MakeGround({2 * half, 2 * half, 2 * half, 2 * half, -half, "Ground", LayerNamed("Road")});
  }

  engine::vehiclekit::VehicleController* Car(const engine::Vector3& at,
                                             const engine::vehiclekit::VehicleTuning& tuning = {}) {
    return engine::testing::MakeCar(at, tuning, /*codeInput=*/false);
  }

  // Moves the car (body and object) without a simulation step.
  static void Teleport(engine::vehiclekit::VehicleController* car, const engine::Vector3& to) {
    car->GetTransform()->SetPosition(to);
    if (auto* body = car->GetRigidbody()) body->SetPosition(to);
  }

  void FixedSteps(int n) { Steps(n); }
};

}  // namespace core::vehicles::testing
