#include "app/racerun/scripted_driver.h"

#include <algorithm>
#include <cstdlib>

#include "race/level/level_race_car.h"
#include "engine/core/time.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "traffic/roads/road_data.h"

namespace app::racerun {

namespace {
constexpr float kClear = 1e9f;
}

ScriptedDriver::ScriptedDriver(RaceCar& car, int lane, const traffic::roads::RoadData* road, TrafficSource traffic)
    : _car(car), _lane(lane), _road(road), _traffic(std::move(traffic)) {
  if (_road && lane >= 0 && lane < _road->lanes.size()) _direction = _road->lanes[lane].direction;
}

float ScriptedDriver::GapOnLane(int lane, float from) {
  race::contracts::IRaceVehiclePath* path = _car.Path();
  if (!path) return kClear;
  engine::Vector3 forward = _car.Forward();
  forward.y = 0;
  if (engine::Vec3::Magnitude(forward) < 1e-4f) return kClear;
  forward = engine::Vec3::Normalized(forward);
  const engine::Vector3 right(forward.z, 0, -forward.x);
  const engine::Vector3 at = _car.Position();
  auto local = [&](const engine::Vector3& p) {
    const engine::Vector3 d = p - at;
    return engine::Vector2(d.x * forward.x + d.z * forward.z, d.x * right.x + d.z * right.z);
  };
  // The lane ahead as a line in the car's frame: a curved lane is followed, not guessed.
  _line.clear();
  const int index = path->GetWaypointIndex(lane);
  for (int k = -4; k <= kScanPoints; k += 2) _line.push_back(local(path->GetWaypointPosition(lane, index + k)));
  float gap = kClear;
  for (const engine::Vector3& car : _cars) {
    const engine::Vector2 c = local(car);
    if (c.x < from || c.x > gap) continue;
    for (std::size_t i = 0; i + 1 < _line.size(); ++i) {
      const engine::Vector2 a = _line[i], b = _line[i + 1];
      if (c.x < std::min(a.x, b.x) - 0.5f || c.x > std::max(a.x, b.x) + 0.5f) continue;
      const float t = b.x - a.x > 1e-3f ? std::clamp((c.x - a.x) / (b.x - a.x), 0.0f, 1.0f) : 0.0f;
      if (std::abs(c.y - (a.y + (b.y - a.y) * t)) < kLaneHalfWidth) {
        gap = c.x;
        break;
      }
    }
  }
  return gap;
}

void ScriptedDriver::PlanAroundTraffic(float& throttle, float& brake) {
  if (!_traffic) return;
  _cars.clear();
  _traffic(_cars);
  if (_cars.empty()) return;
  const float speed = std::max(_car.ForwardSpeed(), 0.0f);  // m/s
  // Short time gaps: traffic drives its lanes slower than the race needs, so the driver weaves.
  const float ahead = GapOnLane(_lane, 0.5f);
  // How fast the car ahead comes nearer, from the last frame's gap (a jump is another car).
  const float dt = std::max(engine::Time::DeltaTime(), 1e-3f);
  float closing = _lastGap < kClear && ahead < kClear ? (_lastGap - ahead) / dt : 0.0f;
  if (std::abs(closing) > 80.0f) closing = _closing;
  _closing = closing = 0.5f * _closing + 0.5f * closing;
  _lastGap = ahead;
  const float approach = std::max(closing, 0.0f);
  // Traffic can stop far quicker than the car, so the gap also covers a sudden stop ahead.
  const float brakeGap = 5.0f + speed * 0.5f + approach * approach / (2 * 4.0f);
  const float coastGap = 8.0f + speed * 0.8f + approach * approach / (2 * 2.0f);
  const float changeGap = 20.0f + speed * 1.5f + approach * 2.5f;
  // An oncoming car closes at both speeds; a lane is only borrowed with seconds to spare.
  const float oncomingGap = (speed + kOncomingSpeed) * 4.0f;
  ++_sinceLaneChange;
  if (!_road) {
    if (ahead < brakeGap) throttle = 0, brake = 1;
    return;
  }
  auto sameWay = [&](int lane) { return _road->lanes[lane].direction == _direction; };
  const bool borrowed = !sameWay(_lane);
  if (_sinceLaneChange >= kLaneChangeFrames || borrowed) {
    int best = -1;
    float bestGap = borrowed ? 0.0f : ahead + 5.0f;
    if (borrowed || ahead < changeGap) {
      for (int lane : {_lane - 1, _lane + 1}) {
        if (lane < 0 || lane >= _road->lanes.size() || !sameWay(lane)) continue;
        const float gap = GapOnLane(lane, -7.0f);
        if (gap > bestGap && gap > (borrowed ? coastGap : brakeGap + 5.0f)) {
          bestGap = gap;
          best = lane;
        }
      }
      // No lane of its own way: an oncoming neighbour that is clear far ahead.
      if (best < 0 && !borrowed)
        for (int lane : {_lane - 1, _lane + 1})
          if (lane >= 0 && lane < _road->lanes.size() && !sameWay(lane) && GapOnLane(lane, -7.0f) > oncomingGap) best = lane;
    }
    if (best >= 0) {
      _lane = best;
      _sinceLaneChange = 0;
      _lastGap = kClear;
      _closing = 0;
      return;
    }
  }
  // Stopped behind a car that does not go (a wreck, a jam): after a while push past it on the
  // roomier neighbour rather than wait for ever.
  _stalledFrames = speed < 2.0f ? _stalledFrames + 1 : 0;
  if (_stalledFrames > kStallFrames) {
    int best = _lane;
    float bestGap = ahead;
    for (int lane : {_lane - 1, _lane + 1}) {
      if (lane < 0 || lane >= _road->lanes.size()) continue;
      const float gap = GapOnLane(lane, -3.0f);
      if (gap > bestGap) bestGap = gap, best = lane;
    }
    _lane = best;
    _stalledFrames = -kStallFrames;  // the push lasts until it is rolling again
    _lastGap = kClear;
    _closing = 0;
  }
  if (_stalledFrames < 0) return;
  const float limit = borrowed ? (speed + kOncomingSpeed) * 1.0f : 0.0f;
  if (ahead < std::max(brakeGap, limit)) {
    throttle = 0;
    brake = 1;
  } else if (ahead < coastGap) {
    throttle = 0;
  }
}

void ScriptedDriver::EndReversing() {
  if (!_reversing) return;
  _reversing = false;
  _reverseLeft = 0;
  if (auto* controller = _car.Controller()) controller->Transmission().SetGear(1);
}

bool ScriptedDriver::Unstick(float throttle, float& steering) {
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
    // Rolling freely again: the next jam starts with a lane change again.
    if (speed >= 3 * kStuckSpeed) _escapes = 0;
    return false;
  }
  // Waiting on the brake behind a car does not count; the pushes past it in between add up.
  if (throttle < 0.5f) return false;
  _stuckTime += dt;
  if (_stuckTime < kStuckSeconds) return false;
  _stuckTime = 0;
  ++_escapes;
  const int lanes = _road ? _road->lanes.size() : 0;
  if (_escapes % 2 == 1 && lanes > 1) {
    // Around the obstacle: the lane with the most room, either direction, as a last resort
    // (not one that runs on this lane's own line).
    int best = -1;
    float bestGap = -1;
    race::contracts::IRaceVehiclePath* path = _car.Path();
    const engine::Vector3 here = path ? path->GetWaypointPosition(_lane, path->GetWaypointIndex(_lane)) : engine::Vector3();
    for (int lane = 0; lane < lanes; ++lane) {
      if (lane == _lane || !path) continue;
      const engine::Vector3 there = path->GetWaypointPosition(lane, path->GetWaypointIndex(lane));
      if (engine::Vec3::Magnitude(there - here) < 1.0f) continue;
      const float gap = GapOnLane(lane, -3.0f);
      if (gap > bestGap) bestGap = gap, best = lane;
    }
    if (best >= 0) {
      _lane = best;
      _sinceLaneChange = 0;
      _lastGap = kClear;
      _closing = 0;
      _stalledFrames = -kStallFrames;
    }
    return false;
  }
  // The lane change did not free it: back up, the wheels turned away from where it heads, so the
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
  float throttle = 1, brake = 0;
  if (!_reversing) PlanAroundTraffic(throttle, brake);
  race::contracts::IRaceVehiclePath* path = _car.Path();
  float steering = 0;
  if (path) {
    const int index = path->GetWaypointIndex(_lane);
    const engine::Vector3 target = path->GetWaypointPosition(_lane, index + kLookAheadPoints);
    engine::Vector3 toTarget = target - _car.Position();
    toTarget.y = 0;
    engine::Vector3 forward = _car.Forward();
    forward.y = 0;
    if (engine::Vec3::Magnitude(forward) > 1e-4f && engine::Vec3::Magnitude(toTarget) > 1e-4f) {
      const engine::Vector3 right = engine::Vec3::Normalized(engine::Vector3(forward.z, 0, -forward.x));
      const float sideways = toTarget.x * right.x + toTarget.z * right.z;
      steering = std::clamp(sideways / kFullLockMetres, -1.0f, 1.0f);
      // Spun round: the target is behind, so turn fully, not drive on the wrong way.
      if (toTarget.x * forward.x + toTarget.z * forward.z < 0) steering = sideways < 0 ? -1.0f : 1.0f;
    }
  }
  if (Unstick(throttle, steering)) throttle = 1, brake = 0;
  auto& input = _car.Controller()->Input();
  input.SetThrottle(throttle);
  input.SetBrake(brake);
  input.SetSteering(steering);
}

}  // namespace app::racerun
