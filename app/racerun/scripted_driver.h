#pragma once
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "traffic/roads/lane_direction.h"

namespace traffic::roads {
class RoadData;
}

namespace race::level {
class RaceCar;
}  // namespace race::level

namespace app::racerun {

using race::level::RaceCar;

// The headless run's test driver: once the race hands the car to the player it holds the gas
// down and steers at a point of its lane a little ahead. With traffic it moves to a free
// neighbouring lane of its direction when a car is ahead on its lane, and brakes when none is
// free. When the gas does not move it (pinned in a wreck, boxed in by stopped cars) it tries
// another lane, and if that does not free it backs up briefly and tries again, as a player would.
// Writes the vehicle kit's input handler, as every driver does.
class ScriptedDriver {
 public:
  // Fills the list with the world positions of the traffic cars now.
  using TrafficSource = std::function<void(std::vector<engine::Vector3>&)>;

  ScriptedDriver(RaceCar& car, int lane, const traffic::roads::RoadData* road = nullptr, TrafficSource traffic = {});
  // Once per frame, after the car has read its input devices.
  void Drive();
  [[nodiscard]] int Lane() const { return _lane; }

  static constexpr int kLookAheadPoints = 3;
  static constexpr float kFullLockMetres = 1.5f;  // sideways error at which it steers fully
  static constexpr int kScanPoints = 120;         // lane points scanned ahead for traffic
  static constexpr float kOncomingSpeed = 25.0f;  // m/s, a little above the fastest lane
  static constexpr float kLaneHalfWidth = 1.8f;   // a car this close to a lane's line is on it
  static constexpr int kLaneChangeFrames = 30;
  static constexpr int kStallFrames = 180;        // standing this long behind traffic, it pushes past
  static constexpr float kStuckSpeed = 1.4f;      // m/s (5 km/h): below this with the gas down it is stuck
  static constexpr float kStuckSeconds = 3.0f;    // stuck this long: try another lane
  static constexpr float kReverseSeconds = 1.5f;  // a lane change did not free it: back up this long

 private:
  // Metres to the nearest traffic car on the lane ahead (from `from` metres along); large when clear.
  float GapOnLane(int lane, float from);
  void PlanAroundTraffic(float& throttle, float& brake);
  // Watches for a car that does not move with the gas down and plans the way out; true while it
  // backs up (the input is then the reversing input).
  bool Unstick(float throttle, float& steering);
  void EndReversing();

  RaceCar& _car;
  int _lane;
  const traffic::roads::RoadData* _road;
  traffic::roads::LaneDirection _direction = traffic::roads::LaneDirection::Forward;  // the start lane's
  TrafficSource _traffic;
  std::vector<engine::Vector3> _cars;
  std::vector<engine::Vector2> _line;  // the scanned lane in the car's frame (along, sideways)
  int _sinceLaneChange = kLaneChangeFrames;
  float _lastGap = 1e9f;
  float _closing = 0;  // m/s, smoothed
  int _stalledFrames = 0;  // negative while pushing past
  float _stuckTime = 0;      // seconds without moving, gas down
  int _escapes = 0;          // ways out tried since it last moved freely
  bool _reversing = false;
  float _reverseLeft = 0;    // seconds of backing up still to go
  float _reverseSteer = 0;
};

}  // namespace app::racerun
