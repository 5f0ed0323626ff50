#include "app/racerun/scripted_driver.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "race/level/level_race_car.h"
#include "traffic/roads/road_data.h"

namespace app::racerun {

namespace {

constexpr float kClear = 1e9f;
const engine::Vector3 kUp(0, 1, 0);
constexpr float kWheelbase = 2.7f;       // metres, the kit cars' axle distance
constexpr float kNeighbourWidth = 4.5f;  // lanes whose lines are closer than this are side by side
constexpr float kLeftLaneWidth = 2.2f;   // off the line of the lane it left by this much: clear of it
constexpr float kPushSpeed = 6.0f;       // m/s it presses on at while working out of a jam
constexpr float kPushSeconds = 2.0f;

engine::Vector3 Flat(engine::Vector3 v) {
  v.y = 0;
  return v;
}

}  // namespace

ScriptedDriver::ScriptedDriver(RaceCar& car, int lane, const traffic::roads::RoadData* road)
    : _car(car), _lane(lane), _road(road), _mask(engine::LayerMask::GetMask({"TrafficVehicle", "PlayerVehicle"})) {
  if (!_road || lane < 0 || lane >= static_cast<int>(_road->lanes.size())) {
    _road = nullptr;
    return;
  }
  const auto& start = _road->lanes[static_cast<std::size_t>(lane)];
  _direction = start.direction;
  if (start.laneWaypoints.size() > 1)
    _spacing = std::max(engine::Vec3::Magnitude(start.laneWaypoints[1] - start.laneWaypoints[0]), 0.1f);
  // One lane per line of the road in the start lane's direction (a reference line that runs on a
  // lane's own line is not another lane).
  for (int k = 0; k < static_cast<int>(_road->lanes.size()) && k < kMaxLanes; ++k) {
    const auto& candidate = _road->lanes[static_cast<std::size_t>(k)];
    if (candidate.direction != _direction || candidate.laneWaypoints.empty()) continue;
    bool sameLine = false;
    for (int j : _lanes)
      sameLine = sameLine || engine::Vec3::Magnitude(_road->lanes[static_cast<std::size_t>(j)].laneWaypoints[0] -
                                                     candidate.laneWaypoints[0]) < 1.0f;
    if (!sameLine || k == lane) _lanes.push_back(k);
  }
  if (lane >= kMaxLanes) _road = nullptr;
}

const ScriptedDriver::LaneView& ScriptedDriver::View(int lane) const {
  static const LaneView clear = [] {
    LaneView v;
    v.gap = kRange;
    return v;
  }();
  return lane >= 0 && lane < kMaxLanes ? _views[static_cast<std::size_t>(lane)] : clear;
}

bool ScriptedDriver::IsOwn(const engine::physics::Collider* collider) const {
  auto* controller = _car.Controller();
  return collider && controller && collider->AttachedRigidbody() == controller->GetRigidbody();
}

void ScriptedDriver::SenseLane(int lane, LaneView& view) {
  const float lastSpeed = view.obstacleSpeed;
  engine::physics::Collider* last = view.seen.Get();
  view.gap = kRange;
  view.obstacleSpeed = 0;
  view.seen = {};
  race::contracts::IRaceVehiclePath* path = _car.Path();
  if (!path) return;
  const int index = path->GetWaypointIndex(lane);
  // The rays start a little ahead of the car's own nose and run from lane point to lane point,
  // so a curved lane is looked along, not across.
  const int first = index + 2;
  const float offset = static_cast<float>(first - index) * _spacing;
  const int segments = static_cast<int>(std::ceil((kRange - offset) / (kSegmentPoints * _spacing)));
  engine::Vector3 b = path->GetWaypointPosition(lane, first) + kUp * kRayHeight;
  for (int s = 0; s < segments; ++s) {
    const engine::Vector3 a = b;
    b = path->GetWaypointPosition(lane, first + (s + 1) * kSegmentPoints) + kUp * kRayHeight;
    const engine::Vector3 delta = b - a;
    const float length = engine::Vec3::Magnitude(delta);
    if (length < 1e-3f) return;  // the lane's end
    const engine::Vector3 dir = delta / length;
    const engine::Vector3 side = engine::Vec3::Normalized(engine::Vec3::Cross(dir, kUp));
    engine::physics::RaycastHit nearest;
    nearest.distance = kClear;
    for (const float across : {0.0f, -kRaySpread, kRaySpread}) {
      engine::physics::RaycastHit hit;
      if (!engine::physics::Physics::Raycast(a + side * across, dir, hit, length, _mask,
                                             engine::physics::QueryTriggerInteraction::Ignore))
        continue;
      if (!IsOwn(hit.collider) && hit.distance < nearest.distance) nearest = hit;
    }
    if (!nearest.collider) continue;
    view.gap = offset + static_cast<float>(s * kSegmentPoints) * _spacing + nearest.distance;
    view.seen = engine::Ref<engine::physics::Collider>(nearest.collider);
    const engine::Vector3 position = nearest.collider->GetTransform()->Position();
    const double now = engine::Time::TimeAsDouble();
    if (nearest.collider == last && now - view.seenSince > kSpeedWindow * 0.25) {
      // Read over a window of frames: the physics does not step with every frame.
      view.obstacleSpeed = engine::Vec3::Dot(position - view.seenAt, dir) / static_cast<float>(now - view.seenSince);
      if (now - view.seenSince > kSpeedWindow) view.seenAt = position, view.seenSince = now;
    } else if (nearest.collider == last) {
      view.obstacleSpeed = lastSpeed;
    } else {
      view.seenAt = position;
      view.seenSince = now;
      const engine::physics::Rigidbody* body = nearest.collider->AttachedRigidbody();
      view.obstacleSpeed = body ? engine::Vec3::Dot(body->Velocity(), dir) : 0.0f;
    }
    return;
  }
}

bool ScriptedDriver::BesideFree(int lane) {
  race::contracts::IRaceVehiclePath* path = _car.Path();
  if (!path) return false;
  const int index = path->GetWaypointIndex(lane);
  // From a car length behind to the car's nose: where a car would be hit moving over.
  for (int k = -4; k <= 2; k += 2) {
    const int n = engine::physics::Physics::OverlapSphereNonAlloc(
        path->GetWaypointPosition(lane, index + k) + kUp * kRayHeight, kBesideRadius,
        std::span<engine::physics::Collider*>(_overlaps), _mask, engine::physics::QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i)
      if (_overlaps[static_cast<std::size_t>(i)] && !IsOwn(_overlaps[static_cast<std::size_t>(i)])) return false;
  }
  return true;
}

void ScriptedDriver::Sense() {
  if (!_road) return;
  for (int lane : _lanes) {
    LaneView& view = _views[static_cast<std::size_t>(lane)];
    SenseLane(lane, view);
    view.besideFree = lane == _lane || BesideFree(lane);
  }
  // A lane borrowed to get out of a jam is looked down too.
  if (std::find(_lanes.begin(), _lanes.end(), _lane) == _lanes.end()) {
    LaneView& view = _views[static_cast<std::size_t>(_lane)];
    SenseLane(_lane, view);
    view.besideFree = true;
  }
}

// Metres it could make over the horizon on a lane: flat out, or up to the car ahead and then at
// its speed.
float ScriptedDriver::Progress(const LaneView& view, float topSpeed) const {
  const float free = topSpeed * kHorizon;
  if (view.gap >= kRange) return free;
  return std::min(free, std::max(view.gap - kStopGap, 0.0f) + std::max(view.obstacleSpeed, 0.0f) * kHorizon);
}

bool ScriptedDriver::CanPass(const LaneView& here, const LaneView& beside) const {
  if (here.gap >= kRange || !here.seen) return false;
  float v = std::max(_car.ForwardSpeed(), 0.0f);
  const float v0 = std::max(here.obstacleSpeed, 0.0f);
  // Room to move over before it reaches the car it passes.
  if (here.gap - std::max(v - v0, 0.0f) * kMoveOverSeconds < kMinGap) return false;
  // A clear lane beside may still hold a slow car just out of sight.
  const bool seen = beside.gap < kRange;
  const float v1 = seen ? std::max(beside.obstacleSpeed, 0.0f) : kUnseenSpeed;
  float x = 0, x0 = here.gap, x1 = seen ? beside.gap : kRange;
  // Flat out on the lane beside until it is a car length and a margin ahead of the car it
  // passes, with room left there to move back in before the car ahead on the lane beside.
  constexpr float dt = 0.1f;
  for (float t = 0; t < kPassSeconds; t += dt) {
    if (x1 - x < kStopGap + v * kMoveOverSeconds) return false;
    if (x >= x0 + kPassMargin) return true;
    v = std::min(v + _acceleration * dt, kTopSpeed);
    x += v * dt;
    x0 += v0 * dt;
    x1 += v1 * dt;
  }
  return false;
}

// Where the car being passed is, ahead of this car's centre (negative: behind); none once it is gone.
std::optional<float> ScriptedDriver::PassedCarAhead() const {
  const engine::physics::Collider* passed = _passedCar.Get();
  if (!passed) return std::nullopt;
  engine::Vector3 forward = Flat(_car.Forward());
  if (engine::Vec3::Magnitude(forward) < 1e-4f) return std::nullopt;
  forward = engine::Vec3::Normalized(forward);
  return engine::Vec3::Dot(Flat(passed->GetTransform()->Position() - _car.Position()), forward);
}

void ScriptedDriver::ChangeTo(int lane) {
  _leaving = _lane;
  _lane = lane;
  _sinceChange = 0;
}

void ScriptedDriver::ChooseLane() {
  race::contracts::IRaceVehiclePath* path = _car.Path();
  if (!path || !_road) return;
  _sinceChange += std::max(engine::Time::DeltaTime(), 0.0f);
  const float speed = std::max(_car.ForwardSpeed(), 0.0f);
  const engine::Vector3 at = _car.Position();
  auto lineAt = [&](int lane) { return path->GetWaypointPosition(lane, path->GetWaypointIndex(lane)); };
  if (_leaving >= 0 && (engine::Vec3::Magnitude(Flat(at - lineAt(_leaving))) > kLeftLaneWidth || _sinceChange > 3.0f))
    _leaving = -1;
  if (_passLane >= 0) {
    // Passing: back in once clear ahead of the car passed; given up when the lane it passes on
    // closes up first (it then drops back behind like any car).
    const std::optional<float> ahead = PassedCarAhead();
    const LaneView& back = View(_passLane);
    if (!ahead || _sinceChange > kPassSeconds + 2.0f) {
      _passLane = -1;
    } else if (*ahead < -kPullInMargin) {
      if (back.besideFree && back.gap > kMinGap + kTimeGap * speed) ChangeTo(_passLane);
      if (_lane == _passLane) _passLane = -1;
      return;
    } else if (View(_lane).gap < kStopGap + speed * kMoveOverSeconds) {
      _passLane = -1;
    } else {
      return;
    }
  }
  if (_sinceChange < kChangeSeconds) return;
  const float top = speed + 20.0f;
  const bool borrowed = _road->lanes[static_cast<std::size_t>(_lane)].direction != _direction;
  const LaneView& here = View(_lane);
  int best = _lane;
  bool pass = false;
  float bestProgress = borrowed ? -kClear : Progress(here, top);
  for (int lane : _lanes) {
    if (lane == _lane || !View(lane).besideFree) continue;
    if (engine::Vec3::Magnitude(Flat(lineAt(lane) - lineAt(_lane))) > kNeighbourWidth) continue;
    // A lane that lets it get past the car ahead is as good as a clear one: the way back in,
    // ahead of that car, is then the better lane.
    const bool canPass = !borrowed && CanPass(here, View(lane));
    const float progress = (canPass ? top * kHorizon : Progress(View(lane), top)) - kChangeGain;
    if (progress > bestProgress) {
      bestProgress = progress;
      best = lane;
      pass = canPass;
    }
  }
  if (best == _lane) return;
  if (pass) {
    _passLane = _lane;
    _passedCar = here.seen;
  }
  ChangeTo(best);
}

// The fastest it may go now: what lets it stop short of the car ahead (planned braking) or
// match its speed, on the lane it follows and, until it is clear of it, on the lane it left.
// Passing, it goes flat out unless the lane it passes on closes up.
float ScriptedDriver::TargetSpeed() const {
  const float speed = std::max(_car.ForwardSpeed(), 0.0f);
  auto allowed = [speed](const LaneView& view) {
    if (view.gap >= kRange) return kClear;
    const float keep = kStopGap + kTimeGap * speed;
    const float ahead = std::max(view.obstacleSpeed, 0.0f);
    // Closer than it keeps: a little slower than the car ahead, until the gap is back.
    if (view.gap < keep) return ahead - kGapRecovery * (keep - view.gap);
    return std::sqrt(ahead * ahead + 2 * kBraking * (view.gap - keep));
  };
  if (_passLane >= 0) {
    float target = View(_lane).gap < kStopGap + speed * kMoveOverSeconds ? allowed(View(_lane)) : kClear;
    if (_leaving >= 0 && View(_leaving).gap < kMinGap) target = std::min(target, allowed(View(_leaving)));
    return target;
  }
  float target = allowed(View(_lane));
  if (_leaving >= 0) target = std::min(target, allowed(View(_leaving)));
  return target;
}

// Pure pursuit of the followed lane's point ahead, the look-ahead growing with speed as the
// computer drivers' does.
float ScriptedDriver::Steering() const {
  race::contracts::IRaceVehiclePath* path = _car.Path();
  auto* controller = _car.Controller();
  if (!path || !controller) return 0;
  const float speed = std::max(_car.ForwardSpeed(), 0.0f);
  const float lookAhead = std::clamp(6.0f + 0.25f * speed, 6.0f, 24.0f);
  const int points = std::max(1, static_cast<int>(std::lround(lookAhead / _spacing)));
  const engine::Vector3 target = path->GetWaypointPosition(_lane, path->GetWaypointIndex(_lane) + points);
  const engine::Vector3 to = Flat(target - _car.Position());
  engine::Vector3 forward = Flat(_car.Forward());
  if (engine::Vec3::Magnitude(forward) < 1e-4f || engine::Vec3::Magnitude(to) < 1e-4f) return 0;
  forward = engine::Vec3::Normalized(forward);
  const engine::Vector3 right(forward.z, 0, -forward.x);
  const float along = engine::Vec3::Dot(to, forward);
  const float sideways = engine::Vec3::Dot(to, right);
  // Spun round: the point is behind, so turn fully, not drive on the wrong way.
  if (along <= 0.1f) return sideways < 0 ? -1.0f : 1.0f;
  const float curvature = 2.0f * sideways / (along * along + sideways * sideways);
  const float degrees = std::atan(curvature * kWheelbase) * 57.29578f;
  const float limit = std::max(controller->Steering().SteerAngleLimit(_car.SpeedKmh()), 1.0f);
  return std::clamp(degrees / limit, -1.0f, 1.0f);
}

void ScriptedDriver::EndReversing() {
  if (!_reversing) return;
  _reversing = false;
  _reverseLeft = 0;
  if (auto* controller = _car.Controller()) controller->Transmission().SetGear(1);
}

bool ScriptedDriver::Unstick(float& steering) {
  auto* controller = _car.Controller();
  const float dt = std::max(engine::Time::DeltaTime(), 0.0f);
  if (_reversing) {
    _reverseLeft -= dt;
    if (_reverseLeft > 0) {
      steering = _reverseSteer;
      return true;
    }
    EndReversing();
    _stuckTime = 0;
    return false;
  }
  const float speed = std::abs(_car.ForwardSpeed());
  if (speed >= kStuckSpeed) {
    _stuckTime = 0;
    // Under way again (not just backing up): the next jam starts with a lane change again.
    if (_car.ForwardSpeed() >= kFreeSpeed) _escapes = 0;
    return false;
  }
  // Standing still, whether pinned with the gas down or waiting behind a car that does not go.
  _stuckTime += dt;
  if (_stuckTime < kStuckSeconds) return false;
  _stuckTime = 0;
  ++_escapes;
  race::contracts::IRaceVehiclePath* path = _car.Path();
  if (_escapes % 2 == 1 && _road && path) {
    // Round the obstacle: the line with the most room, of either direction as a last resort.
    int best = -1;
    float bestGap = -1;
    const engine::Vector3 here = path->GetWaypointPosition(_lane, path->GetWaypointIndex(_lane));
    for (int lane = 0; lane < static_cast<int>(_road->lanes.size()) && lane < kMaxLanes; ++lane) {
      if (lane == _lane) continue;
      const engine::Vector3 there = path->GetWaypointPosition(lane, path->GetWaypointIndex(lane));
      if (engine::Vec3::Magnitude(there - here) < 1.0f) continue;
      LaneView view;
      SenseLane(lane, view);
      // Its own direction first: an oncoming lane only with clearly more room.
      const float room =
          view.gap - (_road->lanes[static_cast<std::size_t>(lane)].direction == _direction ? 0.0f : 20.0f);
      if (room > bestGap) bestGap = room, best = lane;
    }
    if (best >= 0) {
      _leaving = -1;
      _passLane = -1;
      _lane = best;
      _sinceChange = 0;
      _pushLeft = kPushSeconds;
    }
    return false;
  }
  // Another lane did not free it: back up, the wheels turned away from where it heads, so the
  // nose swings towards the new lane, then try again.
  if (!controller) return false;
  controller->Transmission().SetGear(-1);
  _reversing = true;
  _reverseLeft = kReverseSeconds;
  _reverseSteer = -steering;
  steering = _reverseSteer;
  return true;
}

void ScriptedDriver::Drive() {
  // While the race holds the car (run-up, end) its input is the race's.
  if (!_car.Controller() || !_car.AutoInput()) {
    EndReversing();
    return;
  }
  Sense();
  if (!_reversing) ChooseLane();
  float steering = Steering();
  const float speed = _car.ForwardSpeed();
  float target = TargetSpeed();
  if (_pushLeft > 0) {
    _pushLeft -= std::max(engine::Time::DeltaTime(), 0.0f);
    target = std::max(target, kPushSpeed);
  }
  // What the car makes of full gas lately, for planning passes.
  const float dt = std::max(engine::Time::DeltaTime(), 1e-3f);
  if (_lastThrottle >= 1.0f && _lastSpeed > 0)
    _acceleration = std::clamp(_acceleration + ((speed - _lastSpeed) / dt - _acceleration) * std::min(dt, 1.0f),
                               kMinAcceleration, kMaxAcceleration);
  _lastSpeed = speed;
  float throttle = 0, brake = 0;
  if (target > speed + 1.0f) {
    throttle = 1;
  } else if (target < speed - 1.0f) {
    brake = std::clamp((speed - target) / 4.0f, 0.2f, 1.0f);
  }
  if (Unstick(steering)) throttle = 1, brake = 0;
  _lastThrottle = _reversing ? 0.0f : throttle;
  auto& input = _car.Controller()->Input();
  input.SetThrottle(throttle);
  input.SetBrake(brake);
  input.SetSteering(steering);
}

}  // namespace app::racerun
