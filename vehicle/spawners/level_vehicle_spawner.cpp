#include "vehicle/spawners/level_vehicle_spawner.h"

#include <cmath>

#include "core/vehicles/vehicle_path_runtime_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "vehicle/behaviours/vehicle_behaviour_controller.h"
#include "vehicle/behaviours/vehicle_path_behaviour.h"

namespace vehicle::spawners {

namespace {

constexpr float kMinPathStep = 0.00001f;

behaviours::VehiclePathBehaviour* PathOf(VehicleController* vehicle) {
  if (!vehicle) return nullptr;
  auto* controller = vehicle->GetGameObject()->GetComponent<behaviours::VehicleBehaviourController>();
  return controller ? controller->GetBehaviour<behaviours::VehiclePathBehaviour>(true) : nullptr;
}

}  // namespace

engine::Quaternion UsableRotation(engine::Quaternion q) {
  const float n = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
  if (!std::isfinite(n) || n < 1e-12f) return engine::Quat::Identity();
  return engine::Quat::Normalize(q);
}

engine::Quaternion HeadingAlong(engine::Vector3 direction, engine::Quaternion previous) {
  if (engine::Vec3::Magnitude(direction) <= kMinPathStep) return UsableRotation(previous);
  return engine::Quat::LookRotation(direction, engine::Vector3(0, 1, 0));
}

engine::Task<VehicleController*> LevelVehicleSpawner::SpawnOnLane(const core::vehicles::VehicleConfig* config,
                                                                 engine::Transform* parent,
                                                                 engine::Quaternion localRotation,
                                                                 const traffic::roads::RoadData* roadData,
                                                                 int laneIndex, int waypointIndex) {
  VehicleController* car = co_await VehicleSpawner::SpawnOnLane(config, parent, UsableRotation(localRotation), roadData,
                                                                 laneIndex, waypointIndex);
  // The path behaviour builds its trackers from where the car starts.
  if (auto* path = PathOf(car)) {
    path->SetStartLaneIndex(laneIndex);
    path->SetStartWaypointIndex(waypointIndex);
  }
  co_return car;
}

engine::Vector3 LevelVehicleSpawner::GetPlacementPosition(VehicleController* vehicle, engine::Vector3 p) {
  float r = 0, d = 0;
  if (!CastToRoad(vehicle, 5.0f, r, d)) {
    engine::Debug::LogError("Could not detect road below vehicle. Returning default spawn position");
    return p;
  }
  return {p.x, p.y + 5.0f + 2.0f * r - d, p.z};
}

void LevelVehicleSpawner::PlaceOnPath(VehicleController* vehicle, float speed) {
  auto* path = PathOf(vehicle);
  core::vehicles::VehiclePathRuntimeData* steer = path ? path->MainSteerPathData() : nullptr;
  if (!steer) {
    engine::Debug::LogError("PlaceOnPath: the car has no main path to go back to");
    return;
  }
  const engine::Vector3 current = steer->GetCurrentWaypointPosition();
  const engine::Vector3 next = steer->GetNextWaypointPosition();
  PlaceVehicle(vehicle, current);
  const engine::Vector3 along = next - current;
  auto* body = vehicle->GetRigidbody();
  if (!body) return;
  body->SetIsKinematic(true);
  body->SetRotation(HeadingAlong(along, body->Rotation()));
  body->SetAngularVelocity(engine::Vector3(0));
  body->SetIsKinematic(false);
  const float length = engine::Vec3::Magnitude(along);
  body->SetVelocity(length <= kMinPathStep ? engine::Vector3(0) : along / length * speed);
}

}  // namespace vehicle::spawners
