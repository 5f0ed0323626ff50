#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/tests/physics_test_util.h"
#include "traffic/roads/road_data.h"
#include "traffic/vehicles/traffic_vehicle.h"
#include "traffic/vehicles/traffic_vehicle_sensor_behaviour.h"
#include "traffic/vehicles/traffic_vehicle_suspension_behaviour.h"
#include "traffic/vehicles/types.h"

namespace traffic::scene {

// One straight lane along z at x, waypoints `spacing` apart in its driving direction (z
// rising for Forward, falling for Backward, both over [z0, z0 + length]), one spline piece.
inline std::unique_ptr<roads::LaneData> MakeLane(float x, int count, roads::LaneDirection direction,
                                                 float spacing = 2.0f, float z0 = 0.0f) {
  auto lane = std::make_unique<roads::LaneData>();
  lane->direction = direction;
  for (int i = 0; i < count; ++i) {
    const float along = static_cast<float>(i) * spacing;
    const float z =
        direction == roads::LaneDirection::Forward ? z0 + along : z0 + static_cast<float>(count - 1) * spacing - along;
    lane->laneWaypoints.emplace_back(x, 0.0f, z);
  }
  lane->splineIndexes.emplace_back(0, count);
  return lane;
}

// A road of straight lanes 3.5 m apart; lane i runs the given direction.
inline std::unique_ptr<roads::RoadData> MakeRoad(const std::string& name,
                                                 const std::vector<roads::LaneDirection>& directions, int count = 400) {
  auto road = std::make_unique<roads::RoadData>();
  road->SetName(name);
  for (std::size_t i = 0; i < directions.size(); ++i)
    road->AddLane(MakeLane(3.5f * static_cast<float>(i), count, directions[i]));
  return road;
}

// A traffic car as content makes it: a box body on "TrafficVehicle" with its sensor and
// suspension behaviours, initialised.
inline vehicles::TrafficVehicle* MakeCar(const std::string& name = "TrafficCar", bool withSensor = true) {
  vehicles::RegisterTrafficVehiclesTypes();
  auto* go = engine::GameObject::Create(name);
  go->SetLayer(engine::Layers::NameToLayer("TrafficVehicle"));
  go->AddComponent<engine::physics::BoxCollider>(engine::Vector3(1.8f, 1.5f, 4.4f));
  auto* body = go->AddComponent<engine::physics::Rigidbody>();
  body->SetMass(1200);
  auto* car = go->AddComponent<vehicles::TrafficVehicle>();
  car->vehicleRigidbody = body;
  if (withSensor)
    engine::GameObject::Create("Sensor", go->GetTransform())->AddComponent<vehicles::TrafficVehicleSensorBehaviour>();
  engine::GameObject::Create("Suspension", go->GetTransform())
      ->AddComponent<vehicles::TrafficVehicleSuspensionBehaviour>();
  car->RebuildCache();
  car->InitializeAll();
  return car;
}

}  // namespace traffic::scene
