#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "app/types/types.h"
#include "core/vehicles/vehicle_path_behaviour_interface.h"
#include "core/vehicles/vehicle_path_runtime_data.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/scene/physics_scene.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "traffic/ai/vehicle_ai_fsm.h"
#include "traffic/ai/vehicle_ai_host.h"
#include "traffic/ai/vehicle_ai_states.h"
#include "traffic/ai/vehicle_sensor.h"
#include "traffic/roads/road_data.h"

namespace ai_test {

using namespace engine;
using core::vehicles::VehiclePathRuntimeData;
using traffic::ai::VehicleAIFSM;
using traffic::ai::VehicleAIState;

// The car's path behaviour: owns the main path; refreshes it every frame when asked to.
class TestPath final : public Component, public core::vehicles::IVehiclePathBehaviour {
 public:
  vehiclekit::VehicleController* car = nullptr;
  std::unique_ptr<VehiclePathRuntimeData> mainPath;
  bool refresh = false;
  vehiclekit::VehicleController* GetVehicleController() const override { return car; }
  bool UseForwardPrediction() const override { return false; }
  float PredictionVelocityMultiplier() const override { return 0.1f; }
  float MinPredictionDistance() const override { return 1.0f; }
  float MaxPredictionDistance() const override { return 4.0f; }
  VehiclePathRuntimeData* MainSteerPathData() const override { return mainPath.get(); }
  const Object* PathLogContext() const override { return GetGameObject(); }

 protected:
  void Update() override {
    if (refresh && mainPath) mainPath->UpdateWaypointIndices();
  }
};

// Stands in for the computer-driver behaviour above the machine.
class TestHost final : public Component, public traffic::ai::IVehicleAIHost {
 public:
  bool behind = false;
  float distanceBehind = 0;
  int unfreezes = 0;
  bool IsBehindPlayer() const override { return behind; }
  float DistanceBehindPlayer() const override { return distanceBehind; }
  void SetRotationFrozen(bool frozen) override {
    if (!frozen) ++unfreezes;
  }

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

constexpr float LaneWidth = 3.5f;
constexpr float Spacing = 2.0f;

// A straight road along +z: lanes at x = 0, 3.5, 7 ... with points every 2 m from z = -100.
inline std::unique_ptr<traffic::roads::RoadData> StraightRoad(int lanes, int points = 400) {
  auto road = std::make_unique<traffic::roads::RoadData>();
  for (int k = 0; k < lanes; ++k) {
    auto lane = std::make_unique<traffic::roads::LaneData>();
    for (int i = 0; i < points; ++i) lane->laneWaypoints.emplace_back(k * LaneWidth, 0.0f, -100.0f + i * Spacing);
    lane->splineIndexes.emplace_back(0, points);
    road->AddLane(std::move(lane));
  }
  return road;
}

// A road laid out as the generated main roads are: lanes 0 and 1 run +z at x = 0 and 3.5,
// lanes 2 and 3 run back towards -z at x = -3.5 and -7 (lane 2 is the index neighbour of lane 1
// but lies beside lane 0).
inline std::unique_ptr<traffic::roads::RoadData> RoadWithOncomingLanes(int points = 400) {
  auto road = std::make_unique<traffic::roads::RoadData>();
  const float xs[] = {0.0f, LaneWidth, -LaneWidth, -2 * LaneWidth};
  for (int k = 0; k < 4; ++k) {
    const bool oncoming = k >= 2;
    auto lane = std::make_unique<traffic::roads::LaneData>();
    lane->direction = oncoming ? traffic::roads::LaneDirection::Backward : traffic::roads::LaneDirection::Forward;
    for (int i = 0; i < points; ++i) {
      const int along = oncoming ? points - 1 - i : i;
      lane->laneWaypoints.emplace_back(xs[k], 0.0f, -100.0f + along * Spacing);
    }
    lane->splineIndexes.emplace_back(0, points);
    road->AddLane(std::move(lane));
  }
  return road;
}

// A box on a layer, with a body moving at the velocity (no gravity), standing on the lane.
inline physics::Rigidbody* Block(const Vector3& at, const char* layer = "TrafficVehicle",
                                 const Vector3& velocity = Vector3(0)) {
  GameObject* go = GameObject::Create(layer);
  go->SetLayer(Layers::NameToLayer(layer));
  go->GetTransform()->SetPosition(at + Vector3(0, 0.8f, 0));
  auto* body = go->AddComponent<physics::Rigidbody>();
  body->SetUseGravity(false);
  go->AddComponent<physics::BoxCollider>()->SetSize(Vector3(1.8f, 1.4f, 4.2f));
  body->SetVelocity(velocity);
  return body;
}

// A computer car on a straight road: standing on lane `lane` at z, not simulated unless the
// test steps with ground (the unit tests tick the machine by hand).
class AIScene : public engine::testing::PhysicsSceneFixture {
 protected:
  AIScene() { app::RegisterGameTypes(); }

  void Build(int lanes, int lane, float z = 0.0f) { BuildOn(StraightRoad(lanes), lane, z); }
  // The car on the given road's lane, at z.
  void BuildOn(std::unique_ptr<traffic::roads::RoadData> onRoad, int lane, float z = 0.0f) {
    road = std::move(onRoad);
    GameObject* go = GameObject::Create("Opponent");
    go->SetLayer(Layers::NameToLayer("PlayerVehicle"));
    go->GetTransform()->SetPosition(Vector3(road->lanes[lane].laneWaypoints.front().x, 0.5f, z));
    car = go->AddComponent<vehiclekit::VehicleController>();
    path = go->AddComponent<TestPath>();
    path->car = car;
    host = go->AddComponent<TestHost>();
    Frames(1);
    car->GetRigidbody()->SetUseGravity(false);
    car->GetRigidbody()->SetVelocity(Vector3(0));
    path->mainPath = std::make_unique<VehiclePathRuntimeData>(path, road.get());
    Settle(lane);
    fsm = std::make_unique<VehicleAIFSM>();
    fsm->Setup(car);
  }
  // Every lane's index on the car's nearest point; the car follows `lane`.
  void Settle(int lane) {
    const Vector3 at = car->GetRigidbody()->Position();
    for (int k = 0; k < road->lanes.size(); ++k) {
      int nearest = 0;
      road->lanes[k].GetClosestWaypoint(at, nearest);
      path->mainPath->SetLaneWaypointIndex(k, nearest);
    }
    path->mainPath->SetCurrentLane(lane);
  }
  void SetSpeed(float kmh) { car->GetRigidbody()->SetVelocity(Vector3(0, 0, kmh / 3.6f)); }
  // Starts the machine's states without its own loop (ticked by hand).
  void Enter(const VehicleAIState& state) {
    fsm->StartFSM();
    fsm->StopFSM();  // the loop ends; states are driven below
    fsm->ChangeState(state);
  }
  VehicleAIState Current() const { return fsm->CurrentState()->GetStateID(); }
  void Tick() { fsm->CurrentState()->OnTick(); }
  // Game time passes without physics or the machine's own loop.
  // (No ground: the wheels touch nothing, so the car only coasts at its velocity.)
  void Wait(float seconds) { Seconds(seconds); }

  std::unique_ptr<traffic::roads::RoadData> road;
  vehiclekit::VehicleController* car = nullptr;
  TestPath* path = nullptr;
  TestHost* host = nullptr;
  std::unique_ptr<VehicleAIFSM> fsm;
};

}  // namespace ai_test
