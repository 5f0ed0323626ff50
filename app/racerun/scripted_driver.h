#pragma once
#include <array>
#include <optional>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "traffic/roads/lane_direction.h"

namespace engine::physics {
class Collider;
}
namespace traffic::roads {
class RoadData;
}
namespace race::level {
class RaceCar;
}  // namespace race::level

namespace app::racerun {

using race::level::RaceCar;

// The headless run's driver. Once the race hands it the car it drives as a careful racer would:
// it looks down every lane of its direction with rays along the lane's points against the
// traffic and the other racers (the kind of sensing the computer drivers do), keeps to the lane
// that lets it go fastest over the next seconds, moves over only when the lane beside it is free,
// and slows for what it cannot pass so it stops short of it. Pinned in a wreck, it backs up and
// tries another lane. Writes the vehicle kit's input handler, as every driver does; allocates
// nothing per frame.
class ScriptedDriver {
 public:
  ScriptedDriver(RaceCar& car, int lane, const traffic::roads::RoadData* road = nullptr);
  // Once per frame, after the car has read its input devices.
  void Drive();
  [[nodiscard]] int Lane() const { return _lane; }

  // What the driver saw down one lane this frame.
  struct LaneView {
    float gap = 0;            // metres along the lane to the first car ahead; Range() when none
    float obstacleSpeed = 0;  // m/s of that car along the lane (negative: coming this way)
    bool besideFree = false;  // nothing beside the car or just behind it on that lane
    // The car seen last frame and where it stood: its speed is read from how far it moved (a
    // body that has just been given one reads as standing still).
    engine::Ref<engine::physics::Collider> seen;
    engine::Vector3 seenAt{0};
    double seenSince = 0;
  };
  // A lane it does not look down reads as clear.
  [[nodiscard]] const LaneView& View(int lane) const;

  static constexpr float kRange = 110.0f;      // metres looked ahead; traffic has bodies out to 100 m
  static constexpr int kSegmentPoints = 4;     // lane points per ray segment
  static constexpr float kRayHeight = 0.5f;    // above the lane's points, as the computer drivers look
  static constexpr float kRaySpread = 0.8f;    // side rays this far either side of the lane's line
  static constexpr float kStopGap = 7.0f;      // metres kept to a car ahead once matched to it
  static constexpr float kTimeGap = 0.3f;      // seconds of travel added to that gap
  static constexpr float kBraking = 7.0f;      // m/s^2 planned for slowing down
  static constexpr float kGapRecovery = 0.5f;  // m/s slower per metre closer than the gap it keeps
  static constexpr float kSpeedWindow = 0.5f;  // seconds over which a car ahead's speed is read
  static constexpr float kPassMargin = 14.0f;  // metres from a passed car's rear to this car's centre, pulled in
  static constexpr float kPullInMargin =
      9.0f;                                    // metres a passed car's centre is behind this car's before it moves back
  static constexpr float kPassSeconds = 6.0f;  // the longest pass it plans
  static constexpr float kMoveOverSeconds = 1.0f;  // to move from one lane to the next
  static constexpr float kMinGap = 6.0f;           // metres to a car ahead (its rear) it may move over at
  static constexpr float kUnseenSpeed = 12.0f;     // m/s of a car that may be just beyond sight
  static constexpr float kTopSpeed = 70.0f;        // m/s it plans with at most
  static constexpr float kMinAcceleration = 1.0f;  // m/s^2, the bounds of what it expects full gas to give
  static constexpr float kMaxAcceleration = 6.0f;
  static constexpr float kHorizon = 3.0f;         // seconds over which lanes are compared
  static constexpr float kChangeGain = 15.0f;     // metres of progress a lane change must gain
  static constexpr float kChangeSeconds = 1.5f;   // between two lane changes
  static constexpr float kBesideRadius = 1.4f;    // spheres that look for cars beside
  static constexpr float kStuckSpeed = 1.4f;      // m/s (5 km/h): below this with the gas down it is stuck
  static constexpr float kStuckSeconds = 2.5f;    // stuck this long: try another lane
  static constexpr float kFreeSpeed = 8.0f;       // m/s forward that counts as out of a jam
  static constexpr float kReverseSeconds = 1.5f;  // another lane did not free it: back up this long
  static constexpr int kMaxLanes = 8;

 private:
  void Sense();
  void SenseLane(int lane, LaneView& view);
  [[nodiscard]] bool BesideFree(int lane);
  [[nodiscard]] float Progress(const LaneView& view, float topSpeed) const;
  // Whether, moving over, it would get past the car ahead on its lane before it closed up on the
  // car ahead on the lane beside.
  [[nodiscard]] bool CanPass(const LaneView& here, const LaneView& beside) const;
  [[nodiscard]] std::optional<float> PassedCarAhead() const;
  void ChangeTo(int lane);
  void ChooseLane();
  [[nodiscard]] float TargetSpeed() const;
  [[nodiscard]] float Steering() const;
  [[nodiscard]] bool IsOwn(const engine::physics::Collider* collider) const;
  // Watches for a car that stands still (pinned in a wreck, or behind cars that do not go) and
  // plans the way out; true while it backs up (the input is then the reversing input).
  bool Unstick(float& steering);
  void EndReversing();

  RaceCar& _car;
  int _lane;
  const traffic::roads::RoadData* _road;
  traffic::roads::LaneDirection _direction = traffic::roads::LaneDirection::Forward;  // the start lane's
  std::vector<int> _lanes;  // the lanes of the start lane's direction, one per line on the road
  std::array<LaneView, kMaxLanes> _views{};
  std::array<engine::physics::Collider*, 8> _overlaps{};
  engine::LayerMask _mask;
  float _spacing = 2.0f;  // metres between a lane's points
  float _sinceChange = kChangeSeconds;
  int _leaving = -1;   // the lane it is moving out of, until it is clear of it
  int _passLane = -1;  // passing: the lane of the car passed, to move back to
  engine::Ref<engine::physics::Collider> _passedCar;
  float _acceleration = 3.0f;  // m/s^2 full gas gave lately
  float _lastSpeed = 0;
  float _lastThrottle = 0;
  float _pushLeft = 0;   // seconds it still presses on past a jam
  float _stuckTime = 0;  // seconds standing still
  int _escapes = 0;      // ways out tried since it last moved freely
  bool _reversing = false;
  float _reverseLeft = 0;  // seconds of backing up still to go
  float _reverseSteer = 0;
};

}  // namespace app::racerun
