#pragma once
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/layers.h"
#include "engine/core/type_name.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "foundation/behaviours/behaviour_controller.h"
#include "foundation/pooling/pool_options.h"
#include "traffic/roads/traffic_vehicle_data.h"
#include "traffic/vehicles/traffic_vehicle_input.h"

namespace traffic::vehicles {

class TrafficBodyBehaviour;
class TrafficVehicleSensorBehaviour;

// A pooled traffic car: keeps its place on the road (road, lane, slot, waypoints), relays input
// changes to the road movement that drives it, and leaves the road when it is hit.
class TrafficVehicle : public foundation::behaviours::BehaviourController, public foundation::pooling::IPoolCallbacks {
 public:
  TrafficVehicle() = default;
  // A copy carries the fields, not the listeners.
  TrafficVehicle(const TrafficVehicle& other);
  ENGINE_CLONEABLE(TrafficVehicle)

  // Raised on each contact once the grace time since creation has passed.
  engine::Event<const engine::physics::Collision&> OnTrafficCollisionEnter;
  // (slot, new input); the road movement listens while the vehicle holds a slot.
  engine::Event<int, TrafficVehicleInput> OnInputChanged;

  engine::Ref<engine::physics::Rigidbody> vehicleRigidbody;
  engine::Ref<engine::Transform> model;  // the visual body, bobbed by the suspension
  bool isFollowingRoad = true;
  int currentWaypointIndex = 0;
  int nextWaypointIndex = 0;
  int trafficRoadIndex = 0;
  int laneIndex = 0;
  int vehicleIndex = 0;
  const roads::TrafficVehicleData* _vehicleData = nullptr;  // set on the template when pools are made
  TrafficVehicleInput input;
  engine::LayerMask collisionMask;
  float speed = 0;  // m/s
  engine::Vector3 direction{0, 0, 1};
  int initialLaneIndex = 0;
  int initialWaypointIndex = 0;
  float collisionGraceTime = 5.0f;
  float spawnTime = 0;

  [[nodiscard]] const roads::TrafficVehicleData* VehicleData() const { return _vehicleData; }
  void SetVehicleData(const roads::TrafficVehicleData* data) { _vehicleData = data; }

  // Its body and sensor behaviours, looked up once (every spawn asks for them).
  TrafficBodyBehaviour* Body();
  TrafficVehicleSensorBehaviour* Sensor();

  // Stores a changed input and raises OnInputChanged; an (approximately) equal one is ignored.
  void SetInput(float throttle, float brake);
  void SetKinematic(bool kinematic);
  void SetVelocity(float speed);
  void MoveForward(float distance);
  void LookAt(const engine::Transform& target);

  void OnGetFromPool() override;
  void OnReturnToPool() override;

  // The engine's contact callback (subscribed to the body when created); public for tests.
  void HandleCollisionEnter(const engine::physics::Collision& collision);

  template <class V>
  void VisitFields(V& v) {
    BehaviourController::VisitFields(v);
    v("vehicleRigidbody", vehicleRigidbody);
    v("model", model);
    v("collisionGraceTime", collisionGraceTime);
  }
  void RemapReferences(const engine::ObjectMap& map) override;

 protected:
  void OnCreated() override;

 private:
  engine::Subscription _collisionSubscription;
  engine::Ref<TrafficBodyBehaviour> _body;
  engine::Ref<TrafficVehicleSensorBehaviour> _sensor;
  bool _bodyLooked = false, _sensorLooked = false, _sensorFound = false;
};

}  // namespace traffic::vehicles

ENGINE_TYPE_NAME(traffic::vehicles::TrafficVehicle, "Traffic.Vehicles.TrafficVehicle");
