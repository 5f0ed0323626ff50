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
#include "traffic/vehicles/traffic_vehicle_sensor_behaviour.h"

namespace traffic::movement {

using engine::Vector3;
using vehicles::TrafficVehicle;
using vehicles::TrafficVehicleInput;

namespace {
constexpr float KmhToMs = 0.277778f;
constexpr float RoadLossDistance = 20.0f;
// A traffic car's body, for the far sensors' answer (the content's cars are about 4.4 x 1.8 m).
constexpr float CarHalfLength = 2.2f;
constexpr float CarHalfWidth = 0.9f;

Vector3 UnitOr(const Vector3& v, const Vector3& fallback) {
  const float sq = engine::Vec3::SqrMagnitude(v);
  if (!(sq > 1e-12f) || std::isnan(sq)) return fallback;
  return v / std::sqrt(sq);
}
}  // namespace

TrafficRoadMovement::~TrafficRoadMovement() = default;

void TrafficRoadMovement::Setup(const roads::RoadData* road, int index, int slotCount,
                                roads::LaneDirection direction) {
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
  _laneOrder.reserve(slots);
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

Vector3 TrafficRoadMovement::GetLaneWaypoint(int lane, int index) const {
  if (totalWaypointCount <= 0 || lane < 0 || lane >= static_cast<int>(laneStartIndexes.Length())) return Vector3(0);
  int flat = laneStartIndexes[static_cast<std::size_t>(lane)] + index;
  flat = engine::Mathf::Clamp(flat, 0, totalWaypointCount - 1);
  return allWaypointPositions[static_cast<std::size_t>(flat)];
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

Vector3 TrafficRoadMovement::SnapToRoad(const Vector3& waypoint) const {
  static const engine::LayerMask roadMask = engine::LayerMask::GetMask({"Road"});
  engine::physics::RaycastHit hit;
  if (engine::physics::Physics::Raycast(waypoint + Vector3(0, 1, 0), Vector3(0, -1, 0), hit,
                                        std::numeric_limits<float>::infinity(), roadMask))
    return hit.point + Vector3(0, 0.5f, 0);
  return waypoint;
}

bool TrafficRoadMovement::AddVehicle(TrafficVehicle* vehicle, int lane, int waypoint, float laneSpeedKmh) {
  if (!isInitialized || !vehicle) return false;
  if (lane < 0 || lane >= static_cast<int>(_laneWaypointCounts.size()) || waypoint < 0 ||
      waypoint >= _laneWaypointCounts[static_cast<std::size_t>(lane)]) {
    engine::Debug::LogError(fmt::format("[TrafficRoadMovement] no waypoint {0} on lane {1}", waypoint, lane), this);
    return false;
  }
  const float speed = laneSpeedKmh * KmhToMs;
  const int slot = AllocateSlot();
  if (slot < 0) return false;  // every slot is taken: nothing may be written
  const auto s = static_cast<std::size_t>(slot);
  vehicles[s] = vehicle;
  outOfReachFlags[s] = 1;
  SetOutOfReach(slot, false);
  SetKinematic(slot, false);

  const Vector3 p = SnapToRoad(GetLaneWaypoint(lane, waypoint));
  engine::Transform* t = vehicle->GetTransform();
  const Vector3 dir = UnitOr(GetLaneWaypoint(lane, waypoint + 1) - GetLaneWaypoint(lane, waypoint), t->Forward());
  const engine::Quaternion rotation = engine::Quat::LookRotation(dir);
  t->SetPositionAndRotation(p, rotation);
  auto* body = vehicle->vehicleRigidbody.Get();
  if (body) {
    body->SetPosition(p);
    body->SetRotation(rotation);
    body->SetAngularVelocity(Vector3(0));
  }
  vehicle->vehicleIndex = slot;
  vehicle->trafficRoadIndex = roadIndex;
  vehicle->laneIndex = lane;
  engine::physics::Physics::SyncTransforms();

  auto* sensor = vehicle->Sensor();
  if (sensor) sensor->SetLaneAnswer(-1);
  const bool clear = !sensor || sensor->IsPathClear();
  const float startSpeed = clear ? speed : speed * 0.5f;
  if (body) body->SetVelocity(dir * startSpeed);

  vehicleMaxSpeeds[s] = speed;
  vehicleCurrentSpeeds[s] = startSpeed;
  currentLaneIndexes[s] = lane;
  vehiclePositions[s] = p;
  vehicleForwardVectors[s] = dir;
  vehicleTransforms[s] = t;
  kinematicFlags[s] = 0;
  currentWaypointIndexes[s] = waypoint;
  slotStates[s] = SlotUsed;

  SetSlotInput(slot, TrafficVehicleInput(1, 0));
  vehicle->isFollowingRoad = true;
  ++_activeVehicleCount;
  _inputSubscriptions[s] = vehicle->OnInputChanged.SubscribeScoped(
      [this](int changedSlot, TrafficVehicleInput input) { OnVehicleInputChanged(changedSlot, input); });
  vehicle->initialLaneIndex = lane;
  vehicle->initialWaypointIndex = waypoint;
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
  const Vector3 p = SnapToRoad(GetLaneWaypoint(lane, waypoint));
  engine::Transform* t = vehicle->GetTransform();
  const Vector3 dir = UnitOr(GetLaneWaypoint(lane, waypoint + 1) - GetLaneWaypoint(lane, waypoint), t->Forward());
  const engine::Quaternion rotation = engine::Quat::LookRotation(dir);
  t->SetPositionAndRotation(p, rotation);
  if (auto* body = vehicle->vehicleRigidbody.Get()) {
    body->SetPosition(p);
    body->SetRotation(rotation);
    body->SetAngularVelocity(Vector3(0));
    body->SetVelocity(dir * speed);
  }
  vehicle->trafficRoadIndex = roadIndex;
  vehicle->laneIndex = lane;
  engine::physics::Physics::SyncTransforms();
  vehicleMaxSpeeds[s] = speed;
  vehicleCurrentSpeeds[s] = speed;
  currentLaneIndexes[s] = lane;
  vehiclePositions[s] = p;
  vehicleForwardVectors[s] = dir;
  kinematicFlags[s] = 0;
  currentWaypointIndexes[s] = waypoint;
  SetSlotInput(slot, TrafficVehicleInput(1, 0));
  vehicle->isFollowingRoad = true;
  vehicle->initialLaneIndex = lane;
  vehicle->initialWaypointIndex = waypoint;
}

bool TrafficRoadMovement::FreeSlot(int slot) {
  const int state = (slot >= 0 && slot < maxTrafficVehicleCount) ? slotStates[static_cast<std::size_t>(slot)] : SlotFreed;
  if (state != SlotUsed) {
    engine::Debug::Log(fmt::format("Index to free is either not assigned or already free. Status: {0}", state), this);
    return false;
  }
  const auto s = static_cast<std::size_t>(slot);
  slotStates[s] = SlotFreed;
  --_activeVehicleCount;
  _inputSubscriptions[s].Reset();
  return true;
}

int TrafficRoadMovement::CollectActiveVehicles(std::vector<TrafficVehicle*>& array) const {
  if (static_cast<int>(array.size()) != maxTrafficVehicleCount) array.resize(static_cast<std::size_t>(maxTrafficVehicleCount));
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
  if (TrafficVehicle* v = vehicles[s].Get()) v->input = input;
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
  for (int i = 0; i < maxTrafficVehicleCount; ++i) {
    if (!IsUsedVehicle(i)) continue;
    TrafficVehicle* v = vehicles[static_cast<std::size_t>(i)].Get();
    v->currentWaypointIndex = currentWaypointIndexes[static_cast<std::size_t>(i)];
    v->nextWaypointIndex = v->currentWaypointIndex + 1;
  }
}

void TrafficRoadMovement::UpdatePhysicsSwitch() {
  engine::Transform* observer = playerTransform.Get();
  const float limit = switchToRigidbodyDistance * switchToRigidbodyDistance;
  for (int i = 0; i < maxTrafficVehicleCount; ++i) {
    if (slotStates[static_cast<std::size_t>(i)] != SlotUsed) continue;
    engine::Transform* t = vehicleTransforms[static_cast<std::size_t>(i)].Get();
    if (!t) continue;
    const float sq = observer ? engine::Vec3::SqrMagnitude(observer->Position() - t->Position()) : 0.0f;
    const bool far = observer && sq > limit;
    kinematicFlags[static_cast<std::size_t>(i)] = far ? 1 : 0;
    const bool out = far && sq > outOfReachDistance * outOfReachDistance;
    if (out != (outOfReachFlags[static_cast<std::size_t>(i)] != 0)) SetOutOfReach(i, out);
  }
}

void TrafficRoadMovement::SetOutOfReach(int slot, bool out) {
  const auto s = static_cast<std::size_t>(slot);
  if ((outOfReachFlags[s] != 0) == out) return;
  outOfReachFlags[s] = out ? 1 : 0;
  TrafficVehicle* v = vehicles[s].Get();
  if (!v) return;
  if (auto* body = v->vehicleRigidbody.Get()) {
    // Back in reach it is a kinematic body until the write-back drives it.
    if (out && !body->IsKinematic()) SetKinematic(slot, true);
    body->SetSimulated(!out);
  }
}

void TrafficRoadMovement::AnswerFarSensors() {
  // Used slots ordered by lane, then by how far along the road they are.
  _laneOrder.clear();
  for (int i = 0; i < maxTrafficVehicleCount; ++i)
    if (IsUsedVehicle(i)) _laneOrder.push_back(i);
  std::sort(_laneOrder.begin(), _laneOrder.end(), [&](int a, int b) {
    const int la = currentLaneIndexes[static_cast<std::size_t>(a)], lb = currentLaneIndexes[static_cast<std::size_t>(b)];
    if (la != lb) return la < lb;
    const int wa = currentWaypointIndexes[static_cast<std::size_t>(a)], wb = currentWaypointIndexes[static_cast<std::size_t>(b)];
    if (wa != wb) return wa < wb;
    return a < b;
  });
  for (std::size_t k = 0; k < _laneOrder.size(); ++k) {
    const int slot = _laneOrder[k];
    const auto s = static_cast<std::size_t>(slot);
    TrafficVehicle* v = vehicles[s].Get();
    auto* sensor = v->Sensor();
    if (!sensor) continue;
    if (!kinematicFlags[s] || !v->isFollowingRoad) {
      sensor->SetLaneAnswer(-1);
      continue;
    }
    // The rays start a metre ahead of the car and meet the tail of the car ahead: blocked when
    // that gap is within the sensor's length.
    bool clear = true;
    const Vector3 p = vehicleTransforms[s]->Position();
    const Vector3 f = vehicleTransforms[s]->Forward();
    const float reach = sensor->SensorLength() + sensor->sensorOffset.z + CarHalfLength;
    for (std::size_t j = k + 1; j < _laneOrder.size(); ++j) {
      const auto o = static_cast<std::size_t>(_laneOrder[j]);
      if (currentLaneIndexes[o] != currentLaneIndexes[s]) break;
      const Vector3 d = vehicleTransforms[o]->Position() - p;
      const float ahead = engine::Vec3::Dot(d, f);
      if (ahead <= 0) continue;
      if (ahead > reach) break;
      const float side = engine::Vec3::Magnitude(d - f * ahead);
      if (side > sensor->sensorWidth * 0.5f + CarHalfWidth) continue;
      clear = false;
      break;
    }
    sensor->SetLaneAnswer(clear ? 1 : 0);
  }
}

Vector3 TrafficRoadMovement::GetMoveDirection(int slot, const Vector3& p) const {
  const auto s = static_cast<std::size_t>(slot);
  const int lane = currentLaneIndexes[s];
  const int index = currentWaypointIndexes[s];
  const Vector3 cur = GetLaneWaypoint(lane, index);
  const Vector3 next = GetLaneWaypoint(lane, index + 1);
  const TrafficVehicle* v = vehicles[s].Get();
  const Vector3 fallback = v ? v->GetTransform()->Forward() : Vector3(0, 0, 1);
  return UnitOr(Vector3(next.x - p.x, next.y - cur.y, next.z - p.z), fallback);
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
  body->SetVelocity(Vector3(d.x * speed, body->Velocity().y, d.z * speed));
  const Vector3 next = GetLaneWaypoint(currentLaneIndexes[s], currentWaypointIndexes[s] + 1);
  if (engine::Vec3::SqrMagnitude(position - next) < 4.0f) ++currentWaypointIndexes[s];
  vehiclePositions[s] = position;
}

void TrafficRoadMovement::DriveKinematic(int slot) {
  const auto s = static_cast<std::size_t>(slot);
  const Vector3 target = vehiclePositions[s];
  if (engine::Vec3::SqrMagnitude(target) < 1e-6f) return;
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
  for (int i = 0; i < maxTrafficVehicleCount; ++i) {
    if (!IsUsedVehicle(i)) continue;
    const auto s = static_cast<std::size_t>(i);
    TrafficVehicle* v = vehicles[s].Get();
    auto* body = v->vehicleRigidbody.Get();
    if (!body) continue;
    engine::Transform* t = v->GetTransform();
    if (!body->IsKinematic()) {
      // Keeps a driven car planted and upright.
      body->AddForce(t->Up() * -200.0f, engine::physics::ForceMode::Impulse);
      body->AddTorque(engine::Vec3::Cross(t->Forward(), Vector3(0, 1, 0)) * 20.0f, engine::physics::ForceMode::Force);
    }
    if (!v->isFollowingRoad) continue;
    if (outOfReachFlags[s]) {
      DriveOutOfReach(i, turn);
      continue;
    }
    if (kinematicFlags[s]) DriveKinematic(i);
    else DriveRigidbody(i);
    const Vector3 position = t->Position();
    const engine::Quaternion look = engine::Quat::LookRotation(GetMoveDirection(i, position));
    const engine::Quaternion rotation = engine::Quat::Slerp(body->Rotation(), look, turn);
    if (body->IsKinematic()) body->MoveRotation(rotation);
    else body->SetRotation(rotation);
    const Vector3 next = GetLaneWaypoint(currentLaneIndexes[s], currentWaypointIndexes[s] + 1);
    if (engine::Vec3::SqrMagnitude(position - next) > RoadLossDistance * RoadLossDistance) {
      v->isFollowingRoad = false;
      if (!body->IsKinematic()) body->SetVelocity(Vector3(0));
      currentWaypointIndexes[s] = -1;
    }
    v->speed = vehicleCurrentSpeeds[s];
  }
  AnswerFarSensors();
}

// As DriveKinematic and the rest of the write-back do for a kinematic body (which reaches its
// pose in the following simulation step), with the transform put there in one move.
void TrafficRoadMovement::DriveOutOfReach(int slot, float turn) {
  const auto s = static_cast<std::size_t>(slot);
  TrafficVehicle* v = vehicles[s].Get();
  engine::Transform* t = v->GetTransform();
  const Vector3 position = t->Position();
  const Vector3 target = vehiclePositions[s];
  const bool moves = engine::Vec3::SqrMagnitude(target) >= 1e-6f;
  if (moves) {
    kinematicFlags[s] = 1;
    const Vector3 next = GetLaneWaypoint(currentLaneIndexes[s], currentWaypointIndexes[s] + 1);
    if (engine::Vec3::SqrMagnitude(position - next) < 1.0f) ++currentWaypointIndexes[s];
  }
  const engine::Quaternion look = engine::Quat::LookRotation(GetMoveDirection(slot, position));
  const engine::Quaternion rotation = glm::normalize(engine::Quat::Slerp(t->Rotation(), look, turn));
  const Vector3 next = GetLaneWaypoint(currentLaneIndexes[s], currentWaypointIndexes[s] + 1);
  if (engine::Vec3::SqrMagnitude(position - next) > RoadLossDistance * RoadLossDistance) {
    v->isFollowingRoad = false;
    currentWaypointIndexes[s] = -1;
  }
  t->SetPositionAndRotation(moves ? target : position, rotation);
  v->speed = vehicleCurrentSpeeds[s];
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
