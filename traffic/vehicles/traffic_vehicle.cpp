/*
 * Holds the car's side of driving: it passes throttle and brake changes on, moves its rigidbody on
 * request and decides when a collision ends road following. SetInput stores the input, tells the
 * sensor and then raises the event. Contacts arrive from the rigidbody through a subscription made
 * in OnCreated. The movement methods do nothing while there is no rigidbody.
 */
#include "traffic/vehicles/traffic_vehicle.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "traffic/vehicles/traffic_body_behaviour.h"
#include "traffic/vehicles/traffic_vehicle_sensor_behaviour.h"

namespace traffic::vehicles {

using engine::Vector3;

// Input, speed, waypoints, spawn time, the contact subscription and the cached behaviours are left
// at their defaults, so a copy looks up its own.
TrafficVehicle::TrafficVehicle(const TrafficVehicle& other)
    : BehaviourController(other),
      vehicleRigidbody(other.vehicleRigidbody),
      model(other.model),
      isFollowingRoad(other.isFollowingRoad),
      trafficRoadIndex(other.trafficRoadIndex),
      laneIndex(other.laneIndex),
      vehicleIndex(other.vehicleIndex),
      _vehicleData(other._vehicleData),
      collisionGraceTime(other.collisionGraceTime) {}

void TrafficVehicle::RemapReferences(const engine::ObjectMap& map) {
  BehaviourController::RemapReferences(map);
  map.Remap(vehicleRigidbody);
  map.Remap(model);
}

void TrafficVehicle::OnCreated() {
  BehaviourController::OnCreated();
  spawnTime = engine::Time::GetTime();
  collisionMask = engine::LayerMask::GetMask({"PlayerVehicle", "TrafficVehicle"});
  if (!vehicleRigidbody) vehicleRigidbody = GetComponent<engine::physics::Rigidbody>();
  // The subscription is held by the car, so the callback that captures it does not outlive it.
  if (auto* body = vehicleRigidbody.Get())
    _collisionSubscription = body->OnCollisionEnter.SubscribeScoped(
        [this](const engine::physics::Collision& c) { HandleCollisionEnter(c); });
}

void TrafficVehicle::SetInput(float throttle, float brake) {
  if (engine::Mathf::Approximately(throttle, input.throttle) && engine::Mathf::Approximately(brake, input.brake))
    return;
  input = TrafficVehicleInput(throttle, brake);
  // Any accepted change makes the sensor forget its applied answer, so it reasserts it on its next
  // active frame.
  if (auto* sensor = Sensor()) sensor->InputChanged();
  OnInputChanged.Invoke(vehicleIndex, input);
}

void TrafficVehicle::SetKinematic(bool kinematic) {
  if (auto* body = vehicleRigidbody.Get()) body->SetIsKinematic(kinematic);
}

void TrafficVehicle::SetVelocity(float newSpeed) {
  if (auto* body = vehicleRigidbody.Get()) body->SetVelocity(GetTransform()->Forward() * newSpeed);
}

void TrafficVehicle::MoveForward(float distance) {
  if (auto* body = vehicleRigidbody.Get()) body->MovePosition(body->Position() + GetTransform()->Forward() * distance);
}

void TrafficVehicle::LookAt(const engine::Transform& target) {
  auto* body = vehicleRigidbody.Get();
  if (!body) return;
  const Vector3 to = target.Position() - body->Position();
  // Closer than about 0.000001 there is no usable direction, and the rotation stays.
  if (engine::Vec3::SqrMagnitude(to) < 1e-12f) return;
  body->SetRotation(engine::Quat::LookRotation(engine::Vec3::Normalized(to)));
}

TrafficBodyBehaviour* TrafficVehicle::Body() {
  // A missing body is searched for again on each call, so one added later is found.
  if (!_bodyLooked || !_body) {
    _body = GetBehaviour<TrafficBodyBehaviour>();
    _bodyLooked = true;
  }
  return _body.Get();
}

TrafficVehicleSensorBehaviour* TrafficVehicle::Sensor() {
  // The road movement asks every step: a car without a sensor is not searched again until it is
  // taken from its pool anew.
  if (!_sensorLooked || (_sensorFound && !_sensor)) {
    _sensor = GetBehaviour<TrafficVehicleSensorBehaviour>();
    _sensorLooked = true;
    _sensorFound = _sensor.Get() != nullptr;
  }
  return _sensor.Get();
}

void TrafficVehicle::OnGetFromPool() {
  // A sensor already found stays cached; only a failed search is allowed another try.
  if (!_sensorFound) _sensorLooked = false;
  if (auto* body = Body()) body->ApplyColor(_vehicleData);
}

void TrafficVehicle::OnReturnToPool() {
  if (auto* body = vehicleRigidbody.Get()) {
    // Stops a dynamic body so that it does not carry its motion into its next use.
    if (!body->IsKinematic()) {
      body->SetVelocity(Vector3(0));
      body->SetAngularVelocity(Vector3(0));
    }
  }
}

void TrafficVehicle::HandleCollisionEnter(const engine::physics::Collision& collision) {
  // With a grace time of 5, a car created at 12 ignores a contact at 16.9 and handles one at 17.
  if (engine::Time::GetTime() - spawnTime < collisionGraceTime) return;
  // Listeners run before the speed test, so one of them may already have cleared isFollowingRoad.
  OnTrafficCollisionEnter.Invoke(collision);
  if (collisionMask.Contains(collision.layer) && engine::Vec3::Magnitude(collision.relativeVelocity) > 4.0f)
    isFollowingRoad = false;
}

}  // namespace traffic::vehicles
