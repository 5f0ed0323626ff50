#include "traffic/movement/traffic_road_movement.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/jobs/job_system.h"
#include "engine/physics/physics.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "traffic/vehicles/traffic_vehicle_sensor_behaviour.h"

namespace traffic::movement {

using engine::Vector3;
using vehicles::TrafficVehicle;
using vehicles::TrafficVehicleInput;

namespace {
// The downward push on a driven traffic car: 200 N·s a step at the default 0.02 s step.
constexpr float kStabilisingForce = 200.0f / 0.02f;
constexpr float KmhToMs = 0.277778f;
constexpr float RoadLossDistance = 20.0f;
// A traffic car's body, for the far sensors' answer (the content's cars are about 4.4 x 1.8 m).
constexpr float CarHalfLength = 2.2f;
constexpr float CarHalfWidth = 0.9f;

// A car's body (a racer's or a traffic car's) reaches this far ahead of or behind its centre,
// and this far to its side, plus what it covers in a step: a sensor ray can only meet a car
// whose centre is inside the rays' corridor widened by these.
constexpr float BodyReach = 3.0f + 2.0f;
constexpr float BodySide = 0.9f + 0.6f;
// How fast a car riding its lane is brought back onto the lane's height (per second), and the
// most that adds to its vertical speed.
constexpr float RideStiffness = 10.0f;
constexpr float RideMaxCorrection = 3.0f;
// A driven body resting on the road sinks 1 to 6 cm into it under the downward push each step;
// a riding car keeps that depth, so it stands where a resting one would.
constexpr float RideSink = 0.04f;

Vector3 DirectionOr(const Vector3& v, const Vector3& fallback) {
  const float sq = engine::Vec3::SqrMagnitude(v);
  if (!(sq > 1e-12f) || std::isnan(sq)) return fallback;
  return v / std::sqrt(sq);
}

// The body put where its car was placed, with no spin left over.
void PutBodyAt(engine::physics::Rigidbody& body, const Vector3& position, const engine::Quaternion& rotation) {
  body.SetPosition(position);
  body.SetRotation(rotation);
  body.SetAngularVelocity(Vector3(0));
}

// Whether a car centred at q can be in the corridor that a sensor at p looking along f sweeps.
bool InSensorPath(const Vector3& p, const Vector3& f, float length, float halfWidth, const Vector3& q) {
  const float dx = q.x - p.x, dz = q.z - p.z;
  const float ahead = dx * f.x + dz * f.z;
  if (ahead < -BodyReach || ahead > length + BodyReach) return false;
  const float side = std::fabs(dx * f.z - dz * f.x);
  return side < halfWidth + BodySide;
}

bool UnitOf(const Vector3& v, Vector3& unit) {
  const float sq = engine::Vec3::SqrMagnitude(v);
  if (!(sq > 1e-12f) || std::isnan(sq)) return false;
  unit = v / std::sqrt(sq);
  return true;
}

// The look rotation of a unit direction with the world up, from half angles: the far cars turn
// every step, and this is a few times cheaper than building the rotation matrix.
engine::Quaternion LookAlong(const Vector3& f) {
  const float h = std::sqrt(f.x * f.x + f.z * f.z);
  if (h < 1e-4f) return engine::Quat::LookRotation(f);
  const float cosYaw = f.z / h;
  const float cy = std::sqrt(std::max(0.0f, (1 + cosYaw) * 0.5f));
  const float sy = std::copysign(std::sqrt(std::max(0.0f, (1 - cosYaw) * 0.5f)), f.x);
  const float cp = std::sqrt(std::max(0.0f, (1 + h) * 0.5f));
  const float sp = std::copysign(std::sqrt(std::max(0.0f, (1 - h) * 0.5f)), -f.y);
  return engine::Quaternion(cy * cp, cy * sp, sy * cp, -sy * sp);
}
}  // namespace

TrafficRoadMovement::~TrafficRoadMovement() = default;

void TrafficRoadMovement::Setup(const roads::RoadData* road, int index, int slotCount, roads::LaneDirection direction) {
  roadData = road;
  roadIndex = index;
  maxTrafficVehicleCount = slotCount;
  referenceDirection = direction;
  InitializeAsync(road);
}

void TrafficRoadMovement::InitializeAsync(const roads::RoadData* road) {
  if (isInitialized) {
    engine::Debug::LogError("Traffic vehicle manager already initialized", this);
    return;
  }
  if (!playerTransform)
    if (auto* camera = engine::camera::Camera::Main()) playerTransform = camera->GetTransform();
  const auto slots = static_cast<std::size_t>(std::max(maxTrafficVehicleCount, 0));
  maxTrafficVehicleCount = static_cast<int>(slots);
  currentLaneIndexes.Allocate(slots);
  currentWaypointIndexes.Allocate(slots);
  vehicleMaxSpeeds.Allocate(slots);
  vehicleCurrentSpeeds.Allocate(slots);
  vehiclePositions.Allocate(slots);
  vehicleForwardVectors.Allocate(slots);
  slotStates.Allocate(slots);
  vehicleInputs.Allocate(slots);
  vehicleTransforms.assign(slots, {});
  vehicles.assign(slots, {});
  kinematicFlags.assign(slots, 0);
  outOfReachFlags.assign(slots, 0);
  _heldFlags.assign(slots, 0);
  _aims.assign(slots, Vector3(0));
  _looks.assign(slots, engine::Quaternion(1, 0, 0, 0));
  _posePositions.assign(slots, Vector3(0));
  _poseRotations.assign(slots, engine::Quaternion(1, 0, 0, 0));
  _live.assign(slots, 0);
  _following.assign(slots, 0);
  _transforms.assign(slots, nullptr);
  _syncedWaypoints.assign(slots, std::numeric_limits<int>::min());
  _hasSensor.assign(slots, 0);
  _sensorReach.assign(slots, 0.0f);
  _sensorSide.assign(slots, 0.0f);
  _laneAnswers.assign(slots, -1);
  _rayFlags.assign(slots, 1);
  _rideHeights.assign(slots, 0.0f);
  _canRide.assign(slots, 0);
  _laneOrder.clear();
  _laneOrder.reserve(slots);
  _inLaneOrder.assign(slots, 0);
  _roomEpochs.assign(slots, 0u);
  _roomUntil.assign(slots, 0.0);
  _observerIds.reserve(16);
  _roomObservers.reserve(16);
  _roomPositions.reserve(16);
  _lostPositions.reserve(slots);
  _observerPositions.reserve(16);
  _observerForwards.reserve(16);
  _roadMask = engine::LayerMask::GetMask({"Road"});
  _inputSubscriptions.clear();
  _inputSubscriptions.resize(slots);

  const int laneCount = road ? road->lanes.size() : 0;
  laneStartIndexes.Allocate(static_cast<std::size_t>(laneCount));
  _laneWaypointCounts.assign(static_cast<std::size_t>(laneCount), 0);
  totalWaypointCount = 0;
  for (int l = 0; l < laneCount; ++l) {
    laneStartIndexes[static_cast<std::size_t>(l)] = totalWaypointCount;
    _laneWaypointCounts[static_cast<std::size_t>(l)] = road->lanes[l].WaypointCount();
    totalWaypointCount += road->lanes[l].WaypointCount();
  }
  allWaypointPositions.Allocate(static_cast<std::size_t>(totalWaypointCount));
  for (int l = 0; l < laneCount; ++l) {
    const auto& points = road->lanes[l].laneWaypoints;
    for (std::size_t w = 0; w < points.size(); ++w)
      allWaypointPositions[static_cast<std::size_t>(laneStartIndexes[static_cast<std::size_t>(l)]) + w] = points[w];
  }
  isInitialized = true;
}

bool TrafficRoadMovement::UnseenCarNear(int lane, const Vector3& a, const Vector3& b, float margin) const {
  if (!isInitialized) return false;
  const Vector3 ab = b - a;
  const float len = engine::Vec3::SqrMagnitude(ab);
  for (int i = 0; i < maxTrafficVehicleCount; ++i) {
    const auto s = static_cast<std::size_t>(i);
    if (slotStates[s] != SlotUsed || currentLaneIndexes[s] != lane) continue;
    const TrafficVehicle* v = vehicles[s].Get();
    if (!v) continue;
    const auto* body = v->vehicleRigidbody.Get();
    if (body && body->IsSimulated() && !outOfReachFlags[s]) continue;  // the line check sees it
    float halfLength = CarHalfLength;
    Vector3 min, max;
    if (body && body->GetLocalBounds(min, max)) halfLength = std::max(max.z, -min.z);
    const float limit = (halfLength + margin) * (halfLength + margin);
    // A car on its lane is where its slot says; one that left it, where its transform is.
    const Vector3 p = v->isFollowingRoad ? vehiclePositions[s] : v->GetTransform()->Position();
    const float t = len > 1e-8f ? engine::Mathf::Clamp01(engine::Vec3::Dot(p - a, ab) / len) : 0.0f;
    if (engine::Vec3::SqrMagnitude(p - (a + ab * t)) < limit) return true;
  }
  return false;
}

int TrafficRoadMovement::AllocateSlot() {
  for (int i = 0; i < maxTrafficVehicleCount; ++i) {
    const int state = slotStates[static_cast<std::size_t>(i)];
    if (state == SlotNeverUsed || state == SlotFreed) return i;
  }
  engine::Debug::Log("All vehicle indexes are full", this);
  return -1;
}

void TrafficRoadMovement::SetKinematic(int slot, bool kinematic) {
  const auto s = static_cast<std::size_t>(slot);
  if (TrafficVehicle* v = vehicles[s].Get()) v->SetKinematic(kinematic);
  kinematicFlags[s] = kinematic ? 1 : 0;
}

Vector3 TrafficRoadMovement::SnapToRoad(const Vector3& waypoint, float* road) const {
  engine::physics::RaycastHit hit;
  if (engine::physics::Physics::Raycast(waypoint + Vector3(0, 1, 0), Vector3(0, -1, 0), hit,
                                        std::numeric_limits<float>::infinity(), _roadMask)) {
    if (road) *road = hit.point.y;
    return hit.point + Vector3(0, 0.5f, 0);
  }
  return waypoint;
}

void TrafficRoadMovement::MeasureRideHeight(int slot, float waypointHeight, float placedHeight, float roadHeight) {
  const auto s = static_cast<std::size_t>(slot);
  _rideHeights[s] = placedHeight - waypointHeight;
  _canRide[s] = 0;
  const TrafficVehicle* v = vehicles[s].Get();
  auto* body = v ? v->vehicleRigidbody.Get() : nullptr;
  Vector3 min, max;
  if (!body || std::isnan(roadHeight) || !body->GetLocalBounds(min, max)) return;
  // Resting on the road: the lowest point of its colliders on the road's surface.
  _rideHeights[s] = roadHeight - min.y - RideSink - waypointHeight;
  _canRide[s] = 1;
}

Vector3 TrafficRoadMovement::OnLane(int slot, Vector3 p) const {
  p.y = LaneHeightAt(slot, p) + _rideHeights[static_cast<std::size_t>(slot)];
  return p;
}

void TrafficRoadMovement::RideLane(int slot, bool ride) {
  const auto s = static_cast<std::size_t>(slot);
  if (ride && !_canRide[s]) ride = false;  // no road (or no collider) to ride: a plain body
  if ((_heldFlags[s] != 0) == ride) return;
  _heldFlags[s] = ride ? 1 : 0;
  TrafficVehicle* v = vehicles[s].Get();
  auto* body = v ? v->vehicleRigidbody.Get() : nullptr;
  if (!body) return;
  body->SetUseGravity(!ride);
  body->SetExcludeLayers(ride ? _roadMask : engine::LayerMask::Nothing());
}

float TrafficRoadMovement::LaneHeightAt(int slot, const Vector3& p) const {
  const auto s = static_cast<std::size_t>(slot);
  return LaneHeightBetween(GetLaneWaypoint(currentLaneIndexes[s], currentWaypointIndexes[s]),
                           GetLaneWaypoint(currentLaneIndexes[s], currentWaypointIndexes[s] + 1), p);
}

float TrafficRoadMovement::LaneHeightBetween(const Vector3& cur, const Vector3& next, const Vector3& p) {
  const float dx = next.x - cur.x, dz = next.z - cur.z;
  const float len = dx * dx + dz * dz;
  const float t = len > 1e-8f ? engine::Mathf::Clamp01(((p.x - cur.x) * dx + (p.z - cur.z) * dz) / len) : 0.0f;
  return cur.y + (next.y - cur.y) * t;
}

TrafficRoadMovement::LanePlacement TrafficRoadMovement::PutOnLane(engine::Transform* t, int lane, int waypoint) const {
  LanePlacement placed{};
  placed.roadHeight = std::numeric_limits<float>::quiet_NaN();
  placed.position = SnapToRoad(GetLaneWaypoint(lane, waypoint), &placed.roadHeight);
  placed.direction = DirectionOr(GetLaneWaypoint(lane, waypoint + 1) - GetLaneWaypoint(lane, waypoint), t->Forward());
  placed.rotation = engine::Quat::LookRotation(placed.direction);
  t->SetPositionAndRotation(placed.position, placed.rotation);
  return placed;
}

bool TrafficRoadMovement::AddVehicle(TrafficVehicle* vehicle, int lane, int waypoint, float laneSpeedKmh) {
  if (!isInitialized || !vehicle) return false;
  if (lane < 0 || lane >= static_cast<int>(_laneWaypointCounts.size()) || waypoint < 0 ||
      waypoint >= _laneWaypointCounts[static_cast<std::size_t>(lane)]) {
    engine::Debug::LogError(engine::LogTag{"TrafficRoadMovement"},
                            fmt::format("no waypoint {0} on lane {1}", waypoint, lane), this);
    return false;
  }
  const float speed = laneSpeedKmh * KmhToMs;
  const int slot = AllocateSlot();
  if (slot < 0) return false;  // every slot is taken: nothing may be written
  const auto s = static_cast<std::size_t>(slot);
  vehicles[s] = vehicle;
  _roomEpochs[s] = 0;
  outOfReachFlags[s] = 1;
  SetOutOfReach(slot, false);
  SetKinematic(slot, false);

  engine::Transform* t = vehicle->GetTransform();
  const LanePlacement placed = PutOnLane(t, lane, waypoint);
  const Vector3& p = placed.position;
  const Vector3& dir = placed.direction;
  auto* body = vehicle->vehicleRigidbody.Get();
  if (body) PutBodyAt(*body, placed.position, placed.rotation);
  vehicle->vehicleIndex = slot;
  vehicle->trafficRoadIndex = roadIndex;
  vehicle->laneIndex = lane;
  engine::physics::Physics::SyncTransforms();
  MeasureRideHeight(slot, GetLaneWaypoint(lane, waypoint).y, p.y, placed.roadHeight);
  _heldFlags[s] = 0;
  RideLane(slot, true);
  _rayFlags[s] = 1;

  auto* sensor = vehicle->Sensor();
  if (sensor) sensor->SetLaneAnswer(-1);
  _laneAnswers[s] = -1;
  ReadSensor(slot, sensor);
  const bool clear = !sensor || sensor->IsPathClear();
  const float startSpeed = clear ? speed : speed * 0.5f;
  if (body) body->SetVelocity(dir * startSpeed);

  vehicleTransforms[s] = t;
  _transforms[s] = t;
  slotStates[s] = SlotUsed;
  FollowLaneFrom(slot, *vehicle, placed, lane, waypoint, speed, startSpeed);
  ++_activeVehicleCount;
  _inputSubscriptions[s] = vehicle->OnInputChanged.SubscribeScoped(
      [this](int changedSlot, TrafficVehicleInput input) { OnVehicleInputChanged(changedSlot, input); });
  if (sensor && roadData && !roadData->lanes.empty())
    sensor->isSensorActive = referenceDirection == roadData->lanes[0].direction;
  return true;
}

void TrafficRoadMovement::PlaceVehicleOnLane(TrafficVehicle* vehicle, int lane, int waypoint, float speedMs) {
  if (!isInitialized || !vehicle) return;
  const int slot = vehicle->vehicleIndex;
  if (slot < 0 || slot >= maxTrafficVehicleCount) return;
  if (lane < 0 || lane >= static_cast<int>(_laneWaypointCounts.size())) return;
  const auto s = static_cast<std::size_t>(slot);
  const float speed = speedMs >= 0 ? speedMs : vehicleMaxSpeeds[s];
  engine::Transform* t = vehicle->GetTransform();
  const LanePlacement placed = PutOnLane(t, lane, waypoint);
  const Vector3& p = placed.position;
  const Vector3& dir = placed.direction;
  _posePositions[s] = t->Position();
  _poseRotations[s] = t->Rotation();
  _roomEpochs[s] = 0;  // moved: measured again
  if (auto* body = vehicle->vehicleRigidbody.Get()) {
    PutBodyAt(*body, placed.position, placed.rotation);
    body->SetVelocity(dir * speed);
  }
  vehicle->trafficRoadIndex = roadIndex;
  vehicle->laneIndex = lane;
  engine::physics::Physics::SyncTransforms();
  if (vehicles[s].Get() == vehicle) {
    MeasureRideHeight(slot, GetLaneWaypoint(lane, waypoint).y, p.y, placed.roadHeight);
    RideLane(slot, true);
  }
  FollowLaneFrom(slot, *vehicle, placed, lane, waypoint, speed, speed);
}

void TrafficRoadMovement::FollowLaneFrom(int slot, TrafficVehicle& vehicle, const LanePlacement& placed, int lane,
                                         int waypoint, float maxSpeed, float speed) {
  const auto s = static_cast<std::size_t>(slot);
  vehicleMaxSpeeds[s] = maxSpeed;
  vehicleCurrentSpeeds[s] = speed;
  currentLaneIndexes[s] = lane;
  vehiclePositions[s] = placed.position;
  vehicleForwardVectors[s] = placed.direction;
  kinematicFlags[s] = 0;
  currentWaypointIndexes[s] = waypoint;
  _syncedWaypoints[s] = std::numeric_limits<int>::min();
  SetSlotInput(slot, TrafficVehicleInput(1, 0));
  vehicle.isFollowingRoad = true;
  vehicle.initialLaneIndex = lane;
  vehicle.initialWaypointIndex = waypoint;
}

bool TrafficRoadMovement::FreeSlot(int slot) {
  const int state =
      (slot >= 0 && slot < maxTrafficVehicleCount) ? slotStates[static_cast<std::size_t>(slot)] : SlotFreed;
  if (state != SlotUsed) {
    engine::Debug::Log(fmt::format("Index to free is either not assigned or already free. Status: {0}", state), this);
    return false;
  }
  const auto s = static_cast<std::size_t>(slot);
  RideLane(slot, false);  // as a body of its own again, for whoever takes the car next
  slotStates[s] = SlotFreed;
  --_activeVehicleCount;
  _inputSubscriptions[s].Reset();
  return true;
}

int TrafficRoadMovement::CollectActiveVehicles(std::vector<TrafficVehicle*>& array) const {
  if (static_cast<int>(array.size()) != maxTrafficVehicleCount)
    array.resize(static_cast<std::size_t>(maxTrafficVehicleCount));
  int n = 0;
  for (int i = 0; i < maxTrafficVehicleCount; ++i) {
    if (slotStates[static_cast<std::size_t>(i)] != SlotUsed) continue;
    array[static_cast<std::size_t>(n++)] = vehicles[static_cast<std::size_t>(i)].Get();
  }
  return n;
}

std::vector<TrafficVehicle*> TrafficRoadMovement::GetActiveVehicles() const {
  std::vector<TrafficVehicle*> out;
  for (int i = 0; i < maxTrafficVehicleCount; ++i)
    if (slotStates[static_cast<std::size_t>(i)] == SlotUsed) out.push_back(vehicles[static_cast<std::size_t>(i)].Get());
  return out;
}

void TrafficRoadMovement::SetAllInputs(const TrafficVehicleInput& input) {
  for (int i = 0; i < maxTrafficVehicleCount; ++i) SetSlotInput(i, input);
}

void TrafficRoadMovement::SetSlotInput(int slot, const TrafficVehicleInput& input) {
  if (slot < 0 || slot >= maxTrafficVehicleCount) return;
  const auto s = static_cast<std::size_t>(slot);
  vehicleInputs[s] = input;
  if (TrafficVehicle* v = vehicles[s].Get()) {
    v->input = input;
    if (auto* sensor = v->Sensor()) sensor->InputChanged();
  }
}

void TrafficRoadMovement::OnVehicleInputChanged(int slot, const TrafficVehicleInput& input) {
  if (slot < 0 || slot >= maxTrafficVehicleCount) return;
  vehicleInputs[static_cast<std::size_t>(slot)] = input;
}

bool TrafficRoadMovement::IsUsedVehicle(int slot) const {
  return slotStates[static_cast<std::size_t>(slot)] == SlotUsed && vehicles[static_cast<std::size_t>(slot)].Get();
}

void TrafficRoadMovement::Update() {
  if (isInitialized) SyncVehicleWaypoints();
}

void TrafficRoadMovement::FixedUpdate() {
  if (!isInitialized) return;
  UpdatePhysicsSwitch();
  StepMovement(engine::Time::FixedDeltaTime());
}

void TrafficRoadMovement::SyncVehicleWaypoints() {
  const int* states = slotStates.Data();
  const int* waypoints = currentWaypointIndexes.Data();
  // Only the cars whose waypoint moved since the last copy are touched.
  for (int i = 0; i < maxTrafficVehicleCount; ++i) {
    const auto s = static_cast<std::size_t>(i);
    if (states[s] != SlotUsed || waypoints[s] == _syncedWaypoints[s] || !IsUsedVehicle(i)) continue;
    TrafficVehicle* v = vehicles[s].Get();
    v->currentWaypointIndex = waypoints[s];
    v->nextWaypointIndex = v->currentWaypointIndex + 1;
    _syncedWaypoints[s] = waypoints[s];
  }
}

void TrafficRoadMovement::ReadSensor(int slot, vehicles::TrafficVehicleSensorBehaviour* sensor) {
  const auto s = static_cast<std::size_t>(slot);
  _hasSensor[s] = sensor ? 1 : 0;
  if (!sensor) return;
  // The rays start ahead of the car and meet the tail of the car ahead.
  _sensorReach[s] = sensor->SensorLength() + sensor->sensorOffset.z + CarHalfLength;
  _sensorSide[s] = sensor->sensorWidth * 0.5f + CarHalfWidth;
}

void TrafficRoadMovement::SetLaneAnswer(int slot, int answer) {
  const auto s = static_cast<std::size_t>(slot);
  if (_laneAnswers[s] == answer) return;
  _laneAnswers[s] = static_cast<std::int8_t>(answer);
  if (TrafficVehicle* v = vehicles[s].Get())
    if (auto* sensor = v->Sensor()) sensor->SetLaneAnswer(answer);
}

void TrafficRoadMovement::AddObserver(engine::Transform* observer) {
  if (!observer) return;
  for (const auto& o : _observers)
    if (o.Get() == observer) return;
  _observers.emplace_back(observer);
}

void TrafficRoadMovement::GatherObservers() {
  const int* states = slotStates.Data();
  _observerPositions.clear();
  _observerForwards.clear();
  _observerIds.clear();
  const auto add = [this](const engine::Transform& t) {
    _observerPositions.push_back(t.Position());
    _observerForwards.push_back(t.Forward());
    _observerIds.push_back(&t);
  };
  if (engine::Transform* player = playerTransform.Get()) add(*player);
  for (const auto& o : _observers)
    if (engine::Transform* t = o.Get()) add(*t);
  if (observeRacers)
    for (const auto* car : engine::vehiclekit::VehicleController::Enabled()) add(*car->GetTransform());
  _lostPositions.clear();
  for (int i = 0; i < maxTrafficVehicleCount; ++i) {
    const auto s = static_cast<std::size_t>(i);
    // A car riding its lane out of reach was following it at the last step, and its body is out
    // of the simulation, where no ray meets it: it is not asked.
    if (states[s] != SlotUsed || (outOfReachFlags[s] && _heldFlags[s])) continue;
    if (!IsUsedVehicle(i) || vehicles[s]->isFollowingRoad) continue;
    if (engine::Transform* t = vehicleTransforms[s].Get()) _lostPositions.push_back(t->Position());
  }
}

void TrafficRoadMovement::UpdatePhysicsSwitch() {
  const int* states = slotStates.Data();
  GatherObservers();
  const bool observed = !_observerPositions.empty();
  const float limit = switchToRigidbodyDistance * switchToRigidbodyDistance;
  const float reach = outOfReachDistance * outOfReachDistance;
  AdvanceRoom(observed);
  for (int i = 0; i < maxTrafficVehicleCount; ++i) {
    const auto s = static_cast<std::size_t>(i);
    if (states[s] != SlotUsed) continue;
    // A car riding its lane out of reach is where the movement last put it; the others are
    // read from their transforms.
    const bool parked = outOfReachFlags[s] && _heldFlags[s];
    if (parked && _roomEpochs[s] == _roomEpoch && _moved < _roomUntil[s]) {
      kinematicFlags[s] = 1;  // still farther than the reach from every racer
      _rayFlags[s] = 0;
      continue;
    }
    _roomEpochs[s] = 0;
    engine::Transform* t = parked ? nullptr : vehicleTransforms[s].Get();
    if (!parked && !t) continue;
    const Vector3 p = parked ? _posePositions[s] : t->Position();
    // The nearest racer, and whether any racer can reach the car: what is more than the switch
    // distance behind a racer is beyond its sensors, which look ahead and only a few metres
    // back (the car comes back within the switch distance, should it catch up).
    float sq = observed ? std::numeric_limits<float>::infinity() : 0.0f;
    bool inReach = !observed;
    for (std::size_t k = 0; k < _observerPositions.size(); ++k) {
      const Vector3 d = p - _observerPositions[k];
      const float dsq = engine::Vec3::SqrMagnitude(d);
      sq = std::min(sq, dsq);
      if (dsq <= limit || (dsq <= reach && engine::Vec3::Dot(d, _observerForwards[k]) > -switchToRigidbodyDistance))
        inReach = true;
    }
    const bool far = sq > limit;
    kinematicFlags[s] = far ? 1 : 0;
    const bool out = far && !inReach;
    if (out != (outOfReachFlags[s] != 0)) SetOutOfReach(i, out);
    if (out && _heldFlags[s]) {
      _rayFlags[s] = 0;  // nothing in reach of its rays but the road's own cars
      KeepRoom(i, sq);
      continue;
    }
    if (!t) t = vehicleTransforms[s].Get();
    if (!t) continue;
    TrafficVehicle* v = vehicles[s].Get();
    // Beside a racer the car rests on the road by its contacts, as any body, and the racer meets
    // it exactly as it would; farther off it rides its lane.
    if (v && v->isFollowingRoad) RideLane(i, sq > besideRacerDistance * besideRacerDistance);
    // Rays only where they could meet something the lane order does not know of: a racer, or
    // a car that left its lane, in the rays' corridor.
    bool rays = !observed;
    auto* sensor = v ? v->Sensor() : nullptr;
    ReadSensor(i, sensor);
    if (sensor && !rays && !out) {
      const Vector3 f = t->Forward();
      const float length = sensor->SensorLength() + sensor->sensorOffset.z;
      const float halfWidth = sensor->sensorWidth * 0.5f;
      const float corridor = length + BodyReach + halfWidth + BodySide;
      for (std::size_t k = 0; k < _observerPositions.size() && !rays && sq < corridor * corridor; ++k)
        rays = InSensorPath(p, f, length, halfWidth, _observerPositions[k]);
      for (std::size_t k = 0; k < _lostPositions.size() && !rays; ++k)
        rays = InSensorPath(p, f, length, halfWidth, _lostPositions[k]);
    }
    _rayFlags[s] = rays ? 1 : 0;
  }
}

void TrafficRoadMovement::SetOutOfReach(int slot, bool out) {
  const auto s = static_cast<std::size_t>(slot);
  if ((outOfReachFlags[s] != 0) == out) return;
  outOfReachFlags[s] = out ? 1 : 0;
  TrafficVehicle* v = vehicles[s].Get();
  if (!v) return;
  if (out) {
    const engine::Transform* t = v->GetTransform();
    _posePositions[s] = t->Position();
    _poseRotations[s] = t->Rotation();
  }
  if (auto* body = v->vehicleRigidbody.Get()) {
    // Back in reach it is a kinematic body until the write-back drives it.
    if (out && !body->IsKinematic()) SetKinematic(slot, true);
    body->SetSimulated(!out);
  }
}

void TrafficRoadMovement::AnswerFarSensors() {
  const int* lanes = currentLaneIndexes.Data();
  const int* waypoints = currentWaypointIndexes.Data();
  const Vector3* positions = vehiclePositions.Data();
  const Vector3* forwards = vehicleForwardVectors.Data();
  // Used slots ordered by lane, then by how far along the road they are. The order barely
  // changes from one step to the next: it is kept, and an insertion sort mends it.
  std::size_t kept = 0;
  // Which slots hold a live car, and which of those follow their lane, the write-back has just
  // seen: the cars themselves are not asked again.
  for (const int slot : _laneOrder) {
    if (_live[static_cast<std::size_t>(slot)]) _laneOrder[kept++] = slot;
    else _inLaneOrder[static_cast<std::size_t>(slot)] = 0;
  }
  _laneOrder.resize(kept);
  for (int i = 0; i < maxTrafficVehicleCount; ++i)
    if (!_inLaneOrder[static_cast<std::size_t>(i)] && _live[static_cast<std::size_t>(i)]) {
      _laneOrder.push_back(i);
      _inLaneOrder[static_cast<std::size_t>(i)] = 1;
    }
  const auto before = [&](int a, int b) {
    const int la = lanes[static_cast<std::size_t>(a)], lb = lanes[static_cast<std::size_t>(b)];
    if (la != lb) return la < lb;
    const int wa = waypoints[static_cast<std::size_t>(a)], wb = waypoints[static_cast<std::size_t>(b)];
    if (wa != wb) return wa < wb;
    return a < b;
  };
  for (std::size_t k = 1; k < _laneOrder.size(); ++k) {
    const int slot = _laneOrder[k];
    std::size_t j = k;
    for (; j > 0 && before(slot, _laneOrder[j - 1]); --j) _laneOrder[j] = _laneOrder[j - 1];
    _laneOrder[j] = slot;
  }
  for (std::size_t k = 0; k < _laneOrder.size(); ++k) {
    const int slot = _laneOrder[k];
    const auto s = static_cast<std::size_t>(slot);
    // From the slot's copy of its sensor: the car and its sensor are only told a new answer.
    if (!_hasSensor[s]) continue;
    if (_rayFlags[s] || !_following[s]) {
      SetLaneAnswer(slot, -1);
      continue;
    }
    // The rays start a metre ahead of the car and meet the tail of the car ahead: blocked when
    // that gap is within the sensor's length.
    // From the slots' own positions and headings (the transforms only for cars that left their
    // lane, whose slot positions no longer follow them).
    bool clear = true;
    const Vector3 p = positions[s];
    const Vector3 f = forwards[s];
    const float reach = _sensorReach[s];
    const float sideReach = _sensorSide[s];
    for (std::size_t j = k + 1; j < _laneOrder.size(); ++j) {
      const auto o = static_cast<std::size_t>(_laneOrder[j]);
      if (lanes[o] != lanes[s]) break;
      const Vector3 d = (_following[o] ? positions[o] : vehicleTransforms[o]->Position()) - p;
      const float ahead = engine::Vec3::Dot(d, f);
      if (ahead <= 0) continue;
      if (ahead > reach) break;
      const float side = engine::Vec3::Magnitude(d - f * ahead);
      if (side > sideReach) continue;
      clear = false;
      break;
    }
    SetLaneAnswer(slot, clear ? 1 : 0);
  }
}

Vector3 TrafficRoadMovement::GetMoveDirection(int slot, const Vector3& p) const {
  const auto s = static_cast<std::size_t>(slot);
  const int lane = currentLaneIndexes[s];
  const int index = currentWaypointIndexes[s];
  const Vector3 cur = GetLaneWaypoint(lane, index);
  const Vector3 next = GetLaneWaypoint(lane, index + 1);
  Vector3 d;
  if (UnitOf(Vector3(next.x - p.x, next.y - cur.y, next.z - p.z), d)) return d;
  const TrafficVehicle* v = vehicles[s].Get();
  return v ? v->GetTransform()->Forward() : Vector3(0, 0, 1);
}

void TrafficRoadMovement::DriveRigidbody(int slot) {
  const auto s = static_cast<std::size_t>(slot);
  TrafficVehicle* v = vehicles[s].Get();
  auto* body = v->vehicleRigidbody.Get();
  if (!body) return;
  if (body->IsKinematic()) SetKinematic(slot, false);
  const Vector3 position = body->Position();
  const Vector3 d = GetMoveDirection(slot, position);
  v->direction = d;
  const float speed = vehicleCurrentSpeeds[s];
  float vy = body->Velocity().y;
  if (_heldFlags[s]) {
    // Along the lane's slope, pulled back onto its height after a bump.
    const Vector3 cur = GetLaneWaypoint(currentLaneIndexes[s], currentWaypointIndexes[s]);
    const Vector3 to = GetLaneWaypoint(currentLaneIndexes[s], currentWaypointIndexes[s] + 1) - cur;
    const float run = std::sqrt(to.x * to.x + to.z * to.z);
    const float slope = run > 1e-4f ? to.y / run : 0.0f;
    const float gap = OnLane(slot, position).y - position.y;
    vy = slope * speed * std::sqrt(d.x * d.x + d.z * d.z) +
         engine::Mathf::Clamp(gap * RideStiffness, -RideMaxCorrection, RideMaxCorrection);
  }
  body->SetVelocity(Vector3(d.x * speed, vy, d.z * speed));
  const Vector3 next = GetLaneWaypoint(currentLaneIndexes[s], currentWaypointIndexes[s] + 1);
  if (engine::Vec3::SqrMagnitude(position - next) < 4.0f) ++currentWaypointIndexes[s];
  vehiclePositions[s] = position;
}

void TrafficRoadMovement::DriveKinematic(int slot) {
  const auto s = static_cast<std::size_t>(slot);
  if (engine::Vec3::SqrMagnitude(vehiclePositions[s]) < 1e-6f) return;
  // The job climbs steeply as a car nears its next waypoint on a slope (it aims level at the
  // waypoint but rises by the whole segment): without a road to rest on the car keeps to the
  // lane's height instead.
  const Vector3 target = vehiclePositions[s] = OnLane(slot, vehiclePositions[s]);
  TrafficVehicle* v = vehicles[s].Get();
  auto* body = v->vehicleRigidbody.Get();
  if (!body) return;
  if (!body->IsKinematic()) SetKinematic(slot, true);
  kinematicFlags[s] = 1;
  body->MovePosition(target);
  const Vector3 next = GetLaneWaypoint(currentLaneIndexes[s], currentWaypointIndexes[s] + 1);
  if (engine::Vec3::SqrMagnitude(body->Position() - next) < 1.0f) ++currentWaypointIndexes[s];
}

void TrafficRoadMovement::StepMovement(float dt) {
  if (!isInitialized) return;
  _job.allWaypointPositions = allWaypointPositions.Data();
  _job.totalWaypointCount = totalWaypointCount;
  _job.laneStartIndexes = laneStartIndexes.Data();
  _job.currentLaneIndexes = currentLaneIndexes.Data();
  _job.currentWaypointIndex = currentWaypointIndexes.Data();
  _job.vehiclePositions = vehiclePositions.Data();
  _job.vehicleMaxSpeeds = vehicleMaxSpeeds.Data();
  _job.vehicleCurrentSpeeds = vehicleCurrentSpeeds.Data();
  _job.vehicleForwardVectors = vehicleForwardVectors.Data();
  _job.trafficVehicleInputs = vehicleInputs.Data();
  _job.deltaTime = dt;
  _job.acceleration = acceleration;
  _job.deceleration = deceleration;
  const auto slots = static_cast<std::size_t>(maxTrafficVehicleCount);
  const engine::jobs::JobMode mode = _jobMode.Next(slots);
  const auto started = std::chrono::steady_clock::now();
  engine::jobs::ScheduleParallelFor(_job, slots, 8, mode).Complete();
  _jobMode.Record(mode, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());

  const float turn = dt * 5.0f;
  const int* states = slotStates.Data();
  for (int i = 0; i < maxTrafficVehicleCount; ++i) {
    const auto s = static_cast<std::size_t>(i);
    _live[s] = 0;
    if (states[s] != SlotUsed) continue;
    TrafficVehicle* v = vehicles[s].Get();
    if (!v) continue;
    _live[s] = 1;
    _following[s] = v->isFollowingRoad ? 1 : 0;
    if (outOfReachFlags[s] && (v->isFollowingRoad || !_heldFlags[s])) {
      // Most cars: out of reach, their bodies kinematic and parked, so nothing pushes them and
      // the bodies are not even read.
      if (v->isFollowingRoad) DriveOutOfReach(i, turn);
      continue;
    }
    auto* body = v->vehicleRigidbody.Get();
    if (!body) continue;
    engine::Transform* t = _transforms[s];
    if (!body->IsKinematic()) {
      // Keeps a driven car planted and upright. The push was tuned as 200 N·s per step at the
      // default 50 Hz step; as a force it stays the same push whatever the step rate.
      body->AddForce(t->Up() * -kStabilisingForce, engine::physics::ForceMode::Force);
      body->AddTorque(engine::Vec3::Cross(t->Forward(), Vector3(0, 1, 0)) * 20.0f, engine::physics::ForceMode::Force);
    }
    if (!v->isFollowingRoad) {
      if (_heldFlags[s]) RideLane(i, false);
      continue;
    }
    if (outOfReachFlags[s]) {
      DriveOutOfReach(i, turn);
      continue;
    }
    if (kinematicFlags[s]) DriveKinematic(i);
    else DriveRigidbody(i);
    const Vector3 position = t->Position();
    const engine::Quaternion look = LookAlong(GetMoveDirection(i, position));
    const engine::Quaternion rotation = engine::Quat::Slerp(body->Rotation(), look, turn);
    if (body->IsKinematic()) body->MoveRotation(rotation);
    else body->SetRotation(rotation);
    const Vector3 next = GetLaneWaypoint(currentLaneIndexes[s], currentWaypointIndexes[s] + 1);
    if (engine::Vec3::SqrMagnitude(position - next) > RoadLossDistance * RoadLossDistance) {
      v->isFollowingRoad = false;
      _following[s] = 0;
      if (!body->IsKinematic()) body->SetVelocity(Vector3(0));
      currentWaypointIndexes[s] = -1;
    }
    v->speed = vehicleCurrentSpeeds[s];
  }
  if (_farMoveSq > 0) _carMoves += std::sqrt(static_cast<double>(_farMoveSq));
  _farMoveSq = 0;
  AnswerFarSensors();
}

// As DriveKinematic and the rest of the write-back do for a kinematic body (which reaches its
// pose in the following simulation step), with the transform put there in one move.
void TrafficRoadMovement::DriveOutOfReach(int slot, float turn) {
  // Most of the road's cars are here every step: each waypoint is read once.
  const auto s = static_cast<std::size_t>(slot);
  TrafficVehicle* v = vehicles[s].Get();
  engine::Transform* t = _transforms[s];
  const Vector3 position = _posePositions[s];
  const int lane = currentLaneIndexes.Data()[s];
  int& index = currentWaypointIndexes.Data()[s];
  // As GetLaneWaypoint, with the lane looked up once.
  const bool onRoad = totalWaypointCount > 0 && lane >= 0 && lane < static_cast<int>(laneStartIndexes.Length());
  const int laneStart = onRoad ? laneStartIndexes.Data()[lane] : 0;
  const Vector3* table = allWaypointPositions.Data();
  const auto waypoint = [&](int i) {
    if (!onRoad) return Vector3(0);
    int flat = laneStart + i;
    flat = flat < 0 ? 0 : (flat > totalWaypointCount - 1 ? totalWaypointCount - 1 : flat);
    return table[flat];
  };
  Vector3 cur = waypoint(index);
  Vector3 next = waypoint(index + 1);
  Vector3 target = position;
  Vector3& slotPosition = vehiclePositions.Data()[s];
  if (engine::Vec3::SqrMagnitude(slotPosition) >= 1e-6f) {
    kinematicFlags[s] = 1;
    if (engine::Vec3::SqrMagnitude(position - next) < 1.0f) {
      ++index;
      cur = next;
      next = waypoint(index + 1);
    }
    // The height alone is written back: the slot's x and z stay as the job left them.
    slotPosition.y = LaneHeightBetween(cur, next, slotPosition) + _rideHeights[s];
    target = slotPosition;
  }
  Vector3 d;
  const engine::Quaternion from = _poseRotations[s];
  if (!UnitOf(Vector3(next.x - position.x, next.y - cur.y, next.z - position.z), d)) d = from * Vector3(0, 0, 1);
  // Far from every racer a linear blend of the rotations passes for the spherical one; a car
  // already on its heading keeps its rotation. On a straight stretch the aim repeats.
  if (d != _aims[s]) {
    _aims[s] = d;
    _looks[s] = LookAlong(d);
  }
  engine::Quaternion look = _looks[s];
  const float cosine = from.w * look.w + from.x * look.x + from.y * look.y + from.z * look.z;
  engine::Quaternion rotation = from;
  if (std::fabs(cosine) < 1.0f - 1e-7f) {
    if (cosine < 0) look = -look;
    rotation = glm::normalize(from + (look - from) * engine::Mathf::Clamp01(turn));
  }
  if (engine::Vec3::SqrMagnitude(position - next) > RoadLossDistance * RoadLossDistance) {
    v->isFollowingRoad = false;
    _following[s] = 0;
    index = -1;
  }
  if (rotation == from) {
    t->SetPosition(target);
  } else {
    t->SetPositionAndRotation(target, rotation);
    _poseRotations[s] = glm::normalize(rotation);
  }
  _farMoveSq = std::max(_farMoveSq, engine::Vec3::SqrMagnitude(target - position));
  _posePositions[s] = target;
  v->speed = vehicleCurrentSpeeds.Data()[s];
}

void TrafficRoadMovement::AdvanceRoom(bool observed) {
  // The racers, by their transforms, must be the ones of the last step, and the distances as
  // they were: otherwise every car is measured again.
  bool same = observed && _roomReach == outOfReachDistance && switchToRigidbodyDistance <= outOfReachDistance &&
              _roomObservers.size() == _observerIds.size();
  float observerMoveSq = 0;
  for (std::size_t k = 0; same && k < _observerIds.size(); ++k) {
    same = _roomObservers[k] == _observerIds[k];
    observerMoveSq = std::max(observerMoveSq, engine::Vec3::SqrMagnitude(_observerPositions[k] - _roomPositions[k]));
  }
  _roomObservers.assign(_observerIds.begin(), _observerIds.end());
  _roomPositions.assign(_observerPositions.begin(), _observerPositions.end());
  _roomReach = outOfReachDistance;
  if (!same || !std::isfinite(observerMoveSq)) {
    if (++_roomEpoch == 0) {
      std::fill(_roomEpochs.begin(), _roomEpochs.end(), 0u);
      _roomEpoch = 1;
    }
    _moved = 0;
  } else {
    _moved += std::sqrt(static_cast<double>(observerMoveSq));
  }
  // The parked cars' own moves since the last pass, each pass bounded by the largest.
  _moved += _carMoves;
  _carMoves = 0;
}

void TrafficRoadMovement::KeepRoom(int slot, float nearestSq) {
  const auto s = static_cast<std::size_t>(slot);
  // Farther than the reach from every racer by this much: the car stays out of reach until the
  // racers and it have moved that far between them. A small margin covers rounding.
  const double room = std::sqrt(static_cast<double>(nearestSq)) - static_cast<double>(outOfReachDistance) - 0.05;
  if (!(room > 0)) return;
  _roomEpochs[s] = _roomEpoch;
  _roomUntil[s] = _moved + room;
}

void TrafficRoadMovement::OnDestroyed() {
  Component::OnDestroyed();
  ReleaseResources();
}

void TrafficRoadMovement::ReleaseResources() {
  for (auto& sub : _inputSubscriptions) sub.Reset();
  allWaypointPositions.Dispose();
  laneStartIndexes.Dispose();
  currentLaneIndexes.Dispose();
  currentWaypointIndexes.Dispose();
  vehicleMaxSpeeds.Dispose();
  vehicleCurrentSpeeds.Dispose();
  vehiclePositions.Dispose();
  vehicleForwardVectors.Dispose();
  slotStates.Dispose();
  vehicleInputs.Dispose();
  isInitialized = false;
}

}  // namespace traffic::movement
