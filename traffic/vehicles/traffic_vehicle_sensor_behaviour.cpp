/*
 * Turns what lies ahead into throttle or brake. Each frame Update asks IsPathClear, which uses the
 * lane answer if one was given and casts rays otherwise, and passes the result to the car's
 * SetInput.
 */
#include "traffic/vehicles/traffic_vehicle_sensor_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "traffic/roads/traffic_system_config.h"

namespace traffic::vehicles {

using engine::Vector3;

namespace {
float ConfigSensorLength() {
  const auto* config = roads::TrafficSystemConfig::Instance();
  return config ? config->SensorLength() : roads::TrafficSystemConfig::DefaultSensorLength;
}
}  // namespace

void TrafficVehicleSensorBehaviour::OnInitialized() {
  sensorLength = ConfigSensorLength();
  sensorMask = engine::LayerMask::GetMask({"PlayerVehicle", "TrafficVehicle"});
}

float TrafficVehicleSensorBehaviour::SensorLength() {
  // A negative length means unread, so the config is asked on first use.
  if (sensorLength < 0) sensorLength = ConfigSensorLength();
  return sensorLength;
}

bool TrafficVehicleSensorBehaviour::IsPathClear() {
  if (rayCount < 1) return true;
  if (_laneAnswer >= 0) return _laneAnswer == 1;
  TrafficVehicle* car = Vehicle();
  engine::Transform* t = car ? car->GetTransform() : GetTransform();
  // A single ray has no gap to divide by.
  const float spacing = rayCount >= 2 ? sensorWidth / static_cast<float>(rayCount - 1) : 0.0f;
  const engine::Quaternion rotation = t->Rotation();
  const Vector3 position = t->Position();
  const Vector3 forward = t->Forward();
  const Vector3 right = t->Right();
  const float length = SensorLength();
  for (int i = 0; i < rayCount; ++i) {
    // Runs from minus to plus half the width: three rays over 1.3 sit at -0.65, 0 and 0.65.
    const float offset = spacing * static_cast<float>(i) - sensorWidth * 0.5f;
    const Vector3 origin = position + rotation * sensorOffset + right * offset;
    engine::physics::RaycastHit hit;
    if (!engine::physics::Physics::Raycast(origin, forward, hit, length, sensorMask)) continue;
    engine::GameObject* other = hit.collider ? hit.collider->GetGameObject() : nullptr;
    // The rigidbody's object wins over the collider's, which may sit on a child.
    if (hit.rigidbody) other = hit.rigidbody->GetGameObject();
    if (!other || (car && other == car->GetGameObject())) continue;
    if (auto* otherCar = other->GetComponentInParent<TrafficVehicle>()) {
      if (otherCar == car) continue;
      // Ends the whole check, so rays further right are not cast.
      if (car && otherCar->laneIndex != car->laneIndex) return true;
    }
    return false;
  }
  return true;
}

void TrafficVehicleSensorBehaviour::Update() {
  // Skips a lane answer already applied; ray mode, at -1, always goes on.
  if (_laneAnswer >= 0 && _laneAnswer == _appliedAnswer) return;
  TrafficVehicle* car = Vehicle();
  if (!car || !car->isFollowingRoad || !isSensorActive) return;
  if (IsPathClear()) car->SetInput(1, 0);
  else car->SetInput(0, 1);
  // Has to follow SetInput, which resets this value through InputChanged when the input changes.
  _appliedAnswer = _laneAnswer;  // rays (-1) are cast again every frame
}

}  // namespace traffic::vehicles
