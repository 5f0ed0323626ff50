/*
 * Brings a car up to the mode's initial speed before the race starts. Begin picks a gear, places
 * the car some waypoints before its start point and gives it a velocity along the lane. Tick then
 * holds that speed with the throttle, and End gives back the lane centring setting that Begin
 * saved. Begin and End therefore belong together as a pair, and both do nothing but log for a car
 * without a stabilizer.
 */
#include "race/states/race_start_run_up.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/text/format.h"
#include "race/tracking/race_tracker_module.h"
#include "traffic/roads/lane_data.h"
#include "traffic/roads/road_data.h"

namespace race::states {

namespace {
constexpr float KmhToMs = 0.277778f;
}

int StartGear(const contracts::RaceDrivetrain& d, float v) {
  const auto& ratios = d.gearRatios;
  // Counting the negative ratios gives the index of neutral, as the reverse gears come first.
  // Returned gears are relative to it, so with one reverse gear, index 2 is gear 1.
  const int neutral = static_cast<int>(std::count_if(ratios.begin(), ratios.end(), [](float r) { return r < 0; }));
  float topSpeed = 0;
  for (int i = 0; i < static_cast<int>(ratios.size()); ++i) {
    if (i == neutral) continue;
    if (v <= topSpeed) return i - neutral;
    const float ratio = ratios[static_cast<std::size_t>(i)] * d.finalRatio;
    // Gives km/h, the unit of the speed passed in. A wheel radius of 0.3, a limit of 6000 rpm and
    // an overall ratio of 10 give about 68. A zero ratio is caught to avoid dividing by it.
    topSpeed = ratio == 0 ? 0 : d.firstWheelRadius * 0.10471976f * (d.revLimiterRpm / ratio) * 3.6f;
  }
  return 0;
}

int SegmentOfWaypoint(const traffic::roads::RoadData* road, int lane, int waypoint) {
  if (road && lane >= 0 && lane < static_cast<int>(road->lanes.items.size()) && road->lanes.items[lane]) {
    const auto& pieces = road->lanes.items[static_cast<std::size_t>(lane)]->splineIndexes;
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if (pieces[i].x <= waypoint && waypoint < pieces[i].y) return static_cast<int>(i);
  }
  engine::Debug::LogError(engine::text::Format("Lane does not contain this waypoint index: {0}", waypoint));
  return -1;
}

VehicleRaceStartRunUp::VehicleRaceStartRunUp(const contracts::RaceLevelContext& level,
                                             const contracts::RacePoint& startData, contracts::IRaceVehicle& car,
                                             modes::RaceModeBase& mode, contracts::IRaceVehicleSpawner* spawner)
    : _level(level), _startData(startData), _car(car), _mode(mode), _spawner(spawner) {}

void VehicleRaceStartRunUp::Begin() {
  if (!_car.HasStabilizer()) {
    engine::Debug::LogError("_stabilizerModule is null");
    return;
  }
  // Saved before it is overwritten, for End to restore.
  _previousCenterLane = _car.ShouldCenterLane();
  _car.SetShouldCenterLane(true);
  const float speed = _mode.GetInitialSpeed();
  if (auto drivetrain = _car.Drivetrain()) _car.SetGear(StartGear(*drivetrain, speed));
  _car.SetThrottle(0);
  _car.SetBrakes(0);

  contracts::IRaceVehiclePath* path = _car.Path();
  if (!path) return;
  const int w = _startData.waypointIndex;
  const int k = _mode.Settings().initialPositionOffset;
  int lane = _startData.laneIndex;
  const auto* road = _level.mainRoadData;
  // The run-up should not cross from one lane piece to another. If waypoint 12 is in piece 1 and
  // the offset of 5 leads back to 7 in piece 0, a lane with a single piece is used when the road
  // has one. Two failed lookups both give -1 and keep the lane.
  if (SegmentOfWaypoint(road, lane, w) != SegmentOfWaypoint(road, lane, std::max(0, w - k))) {
    const int single = road ? tracking::FindSingleSegmentLane(*road) : -1;
    if (single >= 0) lane = single;
  }
  if (!road || lane < 0 || lane >= static_cast<int>(road->lanes.items.size())) {
    engine::Debug::LogError(engine::text::Format(
        "[VehicleRaceStartRunUp] Start lane {0} is not on the road; the car starts where it is", lane));
    return;
  }
  const engine::Vector3 at = path->GetWaypointPosition(lane, w - k);
  if (_spawner) _spawner->PlaceVehicle(_car, at);
  const engine::Vector3 look = path->GetWaypointPosition(lane, w - k + 1) - at;
  // A zero look direction (the lane's last point) keeps the car's heading.
  if (engine::Vec3::Distance(look, engine::Vector3(0)) > 1e-5f)
    _car.SetRotation(engine::Quat::LookRotation(engine::Vec3::Normalized(look)));
  // Read after the turn above, so that the velocity follows the new heading.
  const engine::Vector3 forward = _car.Rotation() * engine::Vector3(0, 0, 1);
  // An initial speed of 90 km/h becomes 25 m/s.
  _car.SetLinearVelocity(forward * (speed * KmhToMs));
}

void VehicleRaceStartRunUp::Tick() {
  _car.SetThrottle(1);
  // The absolute value makes backward motion count as speed too. Full throttle set above is taken
  // back within the same tick once the target is reached.
  if (std::fabs(_car.SpeedKmh()) >= _mode.GetInitialSpeed()) _car.SetThrottle(0);
}

void VehicleRaceStartRunUp::End() {
  if (!_car.HasStabilizer()) {
    engine::Debug::LogError("_stabilizerModule is null");
    return;
  }
  // The steering path is reset even though the car may have no path in some races, hence the test.
  if (contracts::IRaceVehiclePath* path = _car.Path()) path->ResetMainSteerPath();
  _car.SetShouldCenterLane(_previousCenterLane);
  _car.SetThrottle(0);
}

}  // namespace race::states
