/*
 * Answers from physics queries whether the way ahead or a lane is clear, and whether the car can
 * cut across to another lane. Initialize must run first; the three main checks then test Ready and
 * take car, path and tuning data from the owner machine. CheckForward casts rays from the car's
 * nose and, if they find nothing, has CheckLane walk the current lane's waypoints with spheres and
 * rays. IsLaneChangePathClear looks behind in the neighbouring lane and across to the target, and
 * HasAnyClearLane joins it with CheckLane. Overlap queries share _overlapBuffer, so its contents
 * last only until the next one.
 */
#include "traffic/ai/vehicle_sensor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "core/vehicles/vehicle_path_runtime_data.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "traffic/ai/vehicle_ai_fsm.h"

namespace traffic::ai {

namespace {
constexpr float KmhPerMetrePerSecond = engine::vehiclekit::VehicleController::kKmhPerMetrePerSecond;
const engine::Vector3 Up(0, 1, 0);

// In metres per second, unlike the car's Speed(), which is in km/h; 0 without a body.
float BodySpeed(const engine::physics::Rigidbody* body) { return body ? glm::length(body->Velocity()) : 0.0f; }

// Offset of ray j of count rays spaced width apart, centred on the line.
float RayOffset(int j, int count, float width) { return (static_cast<float>(j) - (count - 1) * 0.5f) * width; }
}  // namespace

void VehicleSensor::Initialize(VehicleAIFSM& owner) {
  _owner = &owner;
  _trafficMask = engine::LayerMask::GetMask({"TrafficVehicle"});
  _playerMask = engine::LayerMask::GetMask({"PlayerVehicle"});
  _trafficAndPlayerMask = engine::LayerMask::GetMask({"TrafficVehicle", "PlayerVehicle"});
  _speedScale = DefaultSpeedScale;
  // Starts with traffic only; a later SetDetectPlayer or SetEnabled call selects the mask anew.
  _currentMask = _trafficMask;
  _initialized = true;
}

void VehicleSensor::SetDetectPlayer(bool detect) {
  _detectPlayer = detect;
  // While disabled only the wish is stored, and SetEnabled(true) applies it.
  if (_enabled) _currentMask = detect ? _trafficAndPlayerMask : _trafficMask;
}

void VehicleSensor::SetEnabled(bool enabled) {
  _enabled = enabled;
  // Affects the forward rays and the first sphere of a lane check, which use _currentMask. The
  // other queries use fixed masks and keep running.
  _currentMask = enabled ? (_detectPlayer ? _trafficAndPlayerMask : _trafficMask) : engine::LayerMask::Nothing();
}

engine::vehiclekit::VehicleController* VehicleSensor::Car() const { return _owner ? _owner->Vehicle() : nullptr; }
core::vehicles::VehiclePathRuntimeData* VehicleSensor::Path() const { return _owner ? _owner->PathData() : nullptr; }
float VehicleSensor::Speed() const {
  auto* car = Car();
  return car ? car->Speed() : 0.0f;
}

// What a failure means is up to the caller: CheckForward reports clear, IsLaneChangePathClear
// reports false, and CheckLane returns its default result.
bool VehicleSensor::Ready(const char* /*check*/) const {
  // A car without its main path cannot be checked either.
  if (_initialized && Car() && Path() && Path()->RoadData()) return true;
  engine::Debug::LogWarning("VehicleSensor is not initialized.");
  return false;
}

// The lane's waypoint index from the path, or 0 when there is no path or the lookup fails.
int VehicleSensor::StartIndex(int lane) const {
  int index = 0;
  auto* path = Path();
  if (path && path->TryGetWaypointIndex(lane, index)) return index;
  return 0;
}

// Compares bodies, not colliders, so every collider attached to the car's body counts as its own.
bool VehicleSensor::IsOwn(const engine::physics::Rigidbody* body) const {
  auto* car = Car();
  return body && car && body == car->GetRigidbody();
}
bool VehicleSensor::IsOwn(const engine::physics::Collider* c) const { return c && IsOwn(c->AttachedRigidbody()); }
bool VehicleSensor::IsPlayer(const engine::physics::Collider* c) const {
  return c && c->GetGameObject() && _playerMask.Contains(c->GetGameObject()->Layer());
}

float VehicleSensor::GetWaypointSpacing() const { return VehicleAIDataContainer::WaypointSpacing(); }

int VehicleSensor::WaypointCountForDistance(float metres) const {
  // Rounds up so that the whole distance is covered: 10 m at a spacing of 4 m is 2.5, giving 3
  // waypoints.
  const double q = std::ceil(static_cast<double>(metres) / static_cast<double>(GetWaypointSpacing()));
  // Converting an infinite or undefined quotient to int is undefined: give the smallest int.
  if (!std::isfinite(q) || q < std::numeric_limits<int>::min() || q > std::numeric_limits<int>::max())
    return std::numeric_limits<int>::min();
  return static_cast<int>(q);
}

float VehicleSensor::EvaluateRangeBySpeed(float value, const engine::AnimationCurve& curve) const {
  // Speed is turned into a curve position from 0 to 1, so at half the speed scale the curve is
  // read at 0.5 and beyond the scale at 1. A scale of 0 reads the start of the curve instead of
  // dividing by it.
  const float t = _speedScale > 0 ? std::clamp(Speed() / _speedScale, 0.0f, 1.0f) : 0.0f;
  return curve.Evaluate(t) * value;
}

float VehicleSensor::GetSensorRange() const {
  if (!_owner) return 0;
  const VehicleAIData& data = _owner->AIData();
  // Without a set maximum the range is 0, and CheckForward then casts no forward rays.
  return EvaluateRangeBySpeed(ValueOr(data.maxSensorRange, 0.0f), CurveOr(data.sensorRangeMultiplier, UnitCurve()));
}

float VehicleSensor::GetCutOffRange() const {
  if (!_owner) return 0;
  const VehicleAIData& data = _owner->AIData();
  return EvaluateRangeBySpeed(ValueOr(data.maxCutOffRange, 0.0f), CurveOr(data.cutRangeMultiplier, UnitCurve()));
}

// Tells whether anything but the own car touches a sphere at this point. With playerBlocks false
// the player is reported as Player, unless something else blocks. A positive minSpeedRatio ignores
// bodies the car is clearly outrunning.
VehicleSensor::SphereOutcome VehicleSensor::Sphere(const engine::Vector3& at, engine::LayerMask mask, bool playerBlocks,
                                                   float minSpeedRatio) {
  if (mask.value == 0) return SphereOutcome::Nothing;
  engine::physics::PhysicsWorld& physics = engine::physics::Physics::World();
  const std::span<engine::physics::Collider*> buffer(_overlapBuffer);
  // The first spheres of a lane check sit inside the own car, and a sphere deep in a box costs
  // Bullet a full penetration solve (about five times a box test) only for the hit to be dropped
  // as our own. The cube around the sphere holds everything the sphere can touch: when the cube
  // finds nothing but the own car (and was not cut short), neither can the sphere.
  const int inCube = physics.OverlapBoxNonAlloc(at, engine::Vector3(SphereRadius), buffer, engine::Quat::Identity(),
                                                mask, engine::physics::QueryTriggerInteraction::Ignore);
  // A full buffer may have left colliders out, so the shortcut is allowed only when there was room
  // to spare.
  bool onlyOwn = static_cast<std::size_t>(inCube) < buffer.size();
  for (int i = 0; onlyOwn && i < inCube; ++i) onlyOwn = !_overlapBuffer[i] || IsOwn(_overlapBuffer[i]);
  if (onlyOwn) return SphereOutcome::Nothing;
  const int n =
      physics.OverlapSphereNonAlloc(at, SphereRadius, buffer, mask, engine::physics::QueryTriggerInteraction::Ignore);
  const float own = Car() && Car()->GetRigidbody() ? glm::length(Car()->GetRigidbody()->Velocity()) : 0.0f;
  bool player = false;
  for (int i = 0; i < n; ++i) {
    engine::physics::Collider* c = _overlapBuffer[i];
    if (!c || IsOwn(c)) continue;
    // A body without one counts as standing still.
    if (minSpeedRatio > 0 && own > minSpeedRatio * BodySpeed(c->AttachedRigidbody())) continue;
    if (IsPlayer(c) && !playerBlocks) {
      // Only noted, not returned, because a later collider in the buffer may still block.
      player = true;
      continue;
    }
    return SphereOutcome::Block;
  }
  return player ? SphereOutcome::Player : SphereOutcome::Nothing;
}

// Walks the lane segment by segment from the car's waypoint and stops at the first obstacle. The
// player does not block the rays but sets occupiedByPlayer, so a lane can be both clear and
// occupied.
LaneClearResult VehicleSensor::CheckLane(const LaneClearArgs& args) {
  LaneClearResult result;
  if (!Ready("CheckLane")) return result;
  auto* path = Path();
  const int lane = args.laneIndex;
  const int s = StartIndex(lane);
  const int n = WaypointCountForDistance(EvaluateRangeBySpeed(
      args.maxWaypointCheckDistance, CurveOr(_owner->AIData().sensorRangeMultiplier, UnitCurve())));
  // A range of 0 leaves nothing to examine, which counts as clear.
  if (n < 1) {
    result.isClear = true;
    return result;
  }
  const float spacing = GetWaypointSpacing();
  engine::physics::PhysicsWorld& physics = engine::physics::Physics::World();
  bool occupied = false;
  // Each segment's end is the next one's start: one lane lookup per point.
  engine::Vector3 b = path->GetWaypointPosition(lane, s) + Up * rayHeight;
  for (int i = 0; i < n; ++i) {
    const engine::Vector3 a = b;
    b = path->GetWaypointPosition(lane, s + i + 1) + Up * rayHeight;
    const engine::Vector3 delta = b - a;
    const float length = glm::length(delta);
    // A segment this short has no usable direction; dividing by its length could give undefined
    // numbers. Its rays are skipped further down.
    const engine::Vector3 dir = length < MinSegmentLength ? engine::Vector3(0) : delta / length;
    // The spheres run once, at the start of the lane: they catch cars beside and just behind,
    // which rays cast forward along the lane would miss.
    if (i == 0) {
      result.hit = {};
      // Here a block reports distance 0 and no object.
      if (Sphere(a, _currentMask, true, 0) == SphereOutcome::Block) return result;
      switch (Sphere(b, _trafficAndPlayerMask, false, 0)) {
        case SphereOutcome::Block: result.occupiedByPlayer = occupied; return result;
        case SphereOutcome::Player: occupied = true; break;
        default: break;
      }
      // Waypoints behind the car, each with its speed ratio: a car one point back is ignored once
      // ours is over 1.5 times as fast, two points back already at over 1.25 times.
      const std::pair<int, float> behind[] = {{1, 1.5f}, {2, 1.25f}};
      for (const auto& [back, ratio] : behind) {
        switch (Sphere(path->GetWaypointPosition(lane, s - back), _trafficAndPlayerMask, false, ratio)) {
          case SphereOutcome::Block: result.occupiedByPlayer = occupied; return result;
          case SphereOutcome::Player: occupied = true; break;
          default: break;
        }
      }
    }
    if (length < MinSegmentLength) continue;
    for (int j = 0; j < args.rayCount; ++j) {
      // Rays are spread sideways around the lane line: three rays 1 m apart start at -1, 0 and 1
      // m.
      const engine::Vector3 origin = a + glm::cross(dir, Up) * RayOffset(j, args.rayCount, args.rayWidth);
      engine::physics::RaycastHit hit;
      if (!physics.Raycast(origin, dir, hit, length, _trafficAndPlayerMask,
                           engine::physics::QueryTriggerInteraction::Ignore))
        continue;
      if (IsOwn(hit.collider)) continue;
      if (IsPlayer(hit.collider)) {
        occupied = true;
        continue;
      }
      // The ray measures from its own segment, so the segments already passed are added: at a
      // spacing of 5 m, a hit 2 m into the third one becomes 12 m.
      hit.distance += spacing * static_cast<float>(i);
      result.hit = hit;
      result.occupiedByPlayer = occupied;
      return result;
    }
  }
  result.isClear = true;
  result.hit = {};
  result.occupiedByPlayer = occupied;
  return result;
}

LaneClearResult VehicleSensor::CheckForward() {
  auto* path = Path();
  return CheckForward(LaneClearArgs(path ? path->CurrentLane() : 0));
}

// Takes the lane from the path and the range from GetSensorRange; args shapes the fan of rays. The
// rays follow the car's heading, while the lane check after them follows the road.
LaneClearResult VehicleSensor::CheckForward(const LaneClearArgs& args) {
  LaneClearResult result;
  if (!Ready("CheckForward")) {
    // Reported clear, so a warning rather than an error: the driver carries on.
    result.isClear = true;
    return result;
  }
  auto* path = Path();
  const int lane = path->CurrentLane();
  if (!path->IsLaneWithinReach(lane)) return result;
  const float range = GetSensorRange();
  auto* car = Car();
  const engine::Transform* t = car->GetTransform();
  const engine::Vector3 forward = t->Forward();
  // Starts 1 m ahead of the car's position and raised by rayHeight.
  const engine::Vector3 base = t->Position() + Up * rayHeight + forward;
  engine::physics::RaycastHit last;
  for (int j = 0; j < args.rayCount; ++j) {
    const engine::Vector3 origin = base + glm::cross(forward, Up) * RayOffset(j, args.rayCount, args.rayWidth);
    engine::physics::RaycastHit hit;
    last = {};
    if (_currentMask.value == 0 || !(range > 0)) continue;
    if (!engine::physics::Physics::Raycast(origin, forward, hit, range, _currentMask,
                                           engine::physics::QueryTriggerInteraction::Ignore))
      continue;
    if (IsOwn(hit.collider)) continue;
    last = hit;
    result.hit = hit;
    return result;
  }
  // Reached only when no ray met a foreign object. If this check finds a block, the result is not
  // clear but hit stays empty, so AdaptiveBrake gets no body to follow.
  const LaneClearResult r = CheckLane(LaneClearArgs(lane, range, 1.0f, 2));
  result.isClear = r.isClear;
  result.occupiedByPlayer = r.occupiedByPlayer;
  result.hit = last;
  return result;
}

bool VehicleSensor::IsLaneChangePathClear(int lane) {
  if (!Ready("IsLaneChangePathClear")) return false;
  auto* path = Path();
  const int c = path->CurrentLane();
  if (lane == c) return true;
  const int s = StartIndex(lane);
  // Points to check in the target lane: 6 m for each lane crossed plus the cut-off range. Two
  // lanes over therefore adds 12 m.
  const int total = WaypointCountForDistance(static_cast<float>(std::abs(lane - c)) * 6.0f) +
                    WaypointCountForDistance(GetCutOffRange());
  // The first lane crossed on the way, one step from the current lane towards the target.
  const int m = lane > c ? c + 1 : c - 1;
  const int k = StartIndex(m);
  // Any traffic at the two waypoints behind in that lane refuses the change, whatever its speed.
  for (int back : {1, 2}) {
    const int count = engine::physics::Physics::OverlapSphereNonAlloc(
        path->GetWaypointPosition(m, k - back), SphereRadius, std::span<engine::physics::Collider*>(_overlapBuffer),
        _trafficMask, engine::physics::QueryTriggerInteraction::UseGlobal);
    for (int i = 0; i < count; ++i)
      if (_overlapBuffer[i] && !IsOwn(_overlapBuffer[i])) return false;
  }
  if (total <= 0) return true;
  auto* car = Car();
  const engine::Vector3 carAt = car->GetRigidbody() ? car->GetRigidbody()->Position() : car->GetTransform()->Position();
  const float ownKmh = Speed();
  int l = 0;
  while (l < total) {
    const engine::Vector3 p = path->GetTrackedPosition();
    const engine::Vector3 w = path->GetWaypointPosition(lane, s + l);
    const float h = w.y + rayHeight;
    // Both ends share one height, so the ray runs level even where the road climbs between the car
    // and the waypoint.
    const engine::Vector3 from(p.x, h, p.z);
    const engine::Vector3 to(w.x, h, w.z);
    const float distance = glm::length(to - from);
    // Guards the division by the distance when both ends coincide.
    if (distance > 0) {
      engine::physics::RaycastHit hit;
      if (engine::physics::Physics::Raycast(from, (to - from) / distance, hit, distance, _trafficMask,
                                            engine::physics::QueryTriggerInteraction::UseGlobal) &&
          !IsOwn(hit.collider)) {
        // Within the first six points any body blocks; further on only one we are not slower than.
        // At 120 km/h a body doing 30 m/s (108 km/h) blocks and one doing 40 m/s (144 km/h) does
        // not.
        if (hit.rigidbody && (l < 6 || ownKmh >= BodySpeed(hit.rigidbody) * KmhPerMetrePerSecond)) return false;
        // A hit this close to the car blocks even when it is faster or has no body.
        if (glm::length(hit.point - carAt) < 3.0f) return false;
      }
    }
    // The last index is checked once; stepping from it again would stand still for ever.
    if (l == total - 1) break;
    l = std::min(l + LaneChangeStep, total - 1);
  }
  return true;
}

// The current lane counts too, since its change path is clear by definition. Cheap tests come
// first, so physics queries run only for lanes the car could use. Having a path implies an owner,
// so _owner needs no test.
bool VehicleSensor::HasAnyClearLane() {
  auto* path = Path();
  if (!path || !path->RoadData()) return false;
  const int lanes = static_cast<int>(path->RoadData()->lanes.size());
  for (int i = 0; i < lanes; ++i)
    if (_owner->RunsRaceDirection(i) && path->IsLaneWithinReach(i) && CheckLane(LaneClearArgs(i)).isClear &&
        IsLaneChangePathClear(i))
      return true;
  return false;
}

}  // namespace traffic::ai
