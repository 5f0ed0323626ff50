/*
 * Gathers race data about one car tick by tick and turns it into the race result. Initialize
 * registers the tracker and builds the modules; Tick lets them write into the live data, then
 * copies it to the published data, which the results read. Triggers and the ranking write live
 * data between ticks, so their changes show after the next Tick. The modules also keep maxima and
 * counters of their own across ticks.
 */
#include "race/tracking/race_vehicle_tracker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/text/format.h"
#include "race/tracking/race_tracker_registry.h"
#include "traffic/roads/lane_data.h"
#include "traffic/roads/road_data.h"

namespace race::tracking {

using contracts::RaceResultData;
using contracts::VehicleTrackData;

int FindSingleSegmentLane(const traffic::roads::RoadData& road) {
  for (std::size_t i = 0; i < road.lanes.items.size(); ++i)
    if (road.lanes.items[i] && road.lanes.items[i]->splineIndexes.size() == 1) return static_cast<int>(i);
  engine::Debug::LogError("Cant find single curve lane");
  return -1;
}

RaceVehicleTracker::~RaceVehicleTracker() {
  if (!engine::World::HasCurrent()) return;
  // The registry holds a raw pointer to this tracker, so the entry must go before the tracker
  // does; without a world or a registry there is nothing to remove.
  if (auto* registry = engine::World::Current().FindExtension<RaceTrackerRegistry>()) registry->Unregister(this);
}

void RaceVehicleTracker::Initialize(const contracts::RaceLevelContext& context) {
  _live = VehicleTrackData{};
  if (const engine::GameObject* root = _vehicle->RootObject(); root && engine::World::HasCurrent())
    engine::World::Current().GetExtension<RaceTrackerRegistry>().Register(root, this);
  // Replacing the modules also drops the counters and maxima they kept, so initializing again
  // starts those anew.
  _modules[0] = std::make_unique<CrashTrackerModule>();
  _modules[1] = std::make_unique<SpeedTrackerModule>();
  _modules[2] = std::make_unique<CourseProgressTrackerModule>();
  _modules[3] = std::make_unique<GameplayDynamicsTrackerModule>();
  for (auto& module : _modules) {
    // Set before Initialize, because the crash and dynamics modules fetch their sources through
    // Tracker there.
    module->Tracker = this;
    module->Initialize(context);
  }
}

void RaceVehicleTracker::Tick() {
  for (auto& module : _modules)
    if (module) module->Tick(_live);
  _published = _live;
}

void RaceVehicleTracker::WriteResult(RaceResultData& result) const {
  result.PassedCheckpointCount = static_cast<float>(_published.PassedCheckpointCount);
  result.Position = _published.PositionOrder;
  for (const auto& module : _modules)
    if (module) module->WriteResult(result);
}

void CrashTrackerModule::Initialize(const contracts::RaceLevelContext&) { _crash = Tracker->Vehicle().Crash(); }

// A static contact counts on its first tick only: three ticks against a wall add one crash, and
// the flag must clear before another contact counts. Dynamic hits count on each tick that reports
// one.
void CrashTrackerModule::Tick(VehicleTrackData&) {
  if (!_crash) return;
  if (_crash->HasNewDynamicCollision()) ++_crashCount;
  if (_crash->IsInStaticCollision()) {
    if (!_staticCollisionOn) {
      ++_crashCount;
      _staticCollisionOn = true;
    }
  } else {
    _staticCollisionOn = false;
  }
}

void SpeedTrackerModule::Tick(VehicleTrackData& live) {
  live.CurrentSpeed = std::fabs(Tracker->Vehicle().SpeedKmh());
  _maxSpeed = std::max(_maxSpeed, live.CurrentSpeed);
}

void SpeedTrackerModule::WriteResult(RaceResultData& result) {
  result.MaxSpeed = _maxSpeed;
  // Taken from the last published tick, not from the car at the moment of writing.
  result.FinishSpeed = Tracker->TrackData().CurrentSpeed;
}

void CourseProgressTrackerModule::Initialize(const contracts::RaceLevelContext& context) {
  _lane = nullptr;
  _laneIndex = -1;
  if (!context.mainRoadData) {
    engine::Debug::LogError(engine::LogTag{"CourseProgressTracker"}, "The level has no main road; progress stays 0");
    return;
  }
  _laneIndex = FindSingleSegmentLane(*context.mainRoadData);
  const int startLane = context.levelData.mainPlayerStartPosition.laneIndex;
  if (_laneIndex < 0 && startLane >= 0 && startLane < static_cast<int>(context.mainRoadData->lanes.items.size()) &&
      context.mainRoadData->lanes.items[static_cast<std::size_t>(startLane)]) {
    // Path distances along one lane do not care where its pieces join: the start lane serves.
    _laneIndex = startLane;
    engine::Debug::LogWarning(engine::text::Format(
        "[CourseProgressTracker] No single-piece lane on the main road; tracking along the start lane {0}", startLane));
  }
  if (_laneIndex < 0) return;
  const traffic::roads::LaneData& lane = *context.mainRoadData->lanes.items[static_cast<std::size_t>(_laneIndex)];
  // _lane stays null for a lane without waypoints, so Tick returns early; its clamp needs at least
  // one waypoint, or the upper bound would be -1.
  if (lane.laneWaypoints.empty()) {
    _laneIndex = -1;
    return;
  }
  // A raw pointer into the road, which must outlive this module.
  _lane = &lane;
  const auto& level = context.levelData;
  lane.GetClosestWaypoint(level.mainPlayerStartPosition.position, _startIndex);
  const auto type = level.raceData.raceType;
  // These two race types end at their last checkpoint if the level lists any, and otherwise at the
  // finish line like the rest.
  const bool byCheckpoints = type == contracts::RaceType::CheckpointChase || type == contracts::RaceType::KnockOut;
  const engine::Vector3 end = byCheckpoints && !level.raceData.checkpoints.empty()
                                  ? level.raceData.checkpoints.back().position
                                  : level.raceData.finishLineTransformData.position;
  lane.GetClosestWaypoint(end, _endIndex);
  _currentIndex = _startIndex;
  // No clamped index equals -1, so the first Tick measures the distance in any case.
  _distanceLeftIndex = -1;
  _courseLength = lane.GetDistanceBetweenWaypoints(_startIndex, _endIndex);
}

void CourseProgressTrackerModule::Tick(VehicleTrackData& live) {
  if (!_lane) return;
  contracts::IRaceVehiclePath* path = Tracker->Vehicle().Path();
  if (!path) return;
  const int last = _lane->WaypointCount() - 1;
  _currentIndex = std::clamp(path->GetWaypointIndex(_laneIndex), 0, last);
  // Equal ends would make the division below divide by zero.
  if (_startIndex == _endIndex) {
    live.RacePositionPercentage = 0;
  } else {
    // With start 10 and end 50, waypoint 30 gives 20 / 40 = 0.5, stored as 50; waypoint 0 gives
    // -0.25 and becomes 0, waypoint 80 gives 1.75 and is capped at 100.
    const float p = static_cast<float>(_currentIndex - _startIndex) / static_cast<float>(_endIndex - _startIndex);
    live.RacePositionPercentage = p < 0 ? 0.0f : std::min(p, 1.0f) * 100.0f;
  }
  // Metres of lane still ahead, measured along the path (none once past the end). The walk
  // along the lane is redone only when the car has reached another point.
  if (_currentIndex != _distanceLeftIndex) {
    _distanceLeftIndex = _currentIndex;
    _distanceLeft = _currentIndex >= _endIndex ? 0.0f : _lane->GetDistanceBetweenWaypoints(_currentIndex, _endIndex);
  }
  live.DistanceLeftToFinish = _distanceLeft;
}

void CourseProgressTrackerModule::WriteResult(RaceResultData& result) {
  result.RaceProgress = Tracker->TrackData().RacePositionPercentage;
  result.CourseLength = _courseLength;
  // Divided by 1000 while CourseLength is not: 100 metres travelled are written as 0.1, a 200
  // metre course as 200.
  result.DistanceTravelled = _lane ? _lane->GetDistanceBetweenWaypoints(_startIndex, _currentIndex) / 1000.0f : 0.0f;
}

void GameplayDynamicsTrackerModule::Initialize(const contracts::RaceLevelContext&) {
  _dynamics = Tracker->Vehicle().Dynamics();
}

void GameplayDynamicsTrackerModule::Tick(VehicleTrackData& live) {
  if (!_dynamics) return;
  live.TotalScoreGained = _dynamics->TotalScoreGained();
  live.CurrentOvertakeCount = _dynamics->OvertakeCount();
  // Compared before the previous count is overwritten, so the flag lasts one tick: counts of 0, 2,
  // 2 give false, true, false.
  live.HasNewOvertake = live.CurrentOvertakeCount > _previousOvertakeCount;
  _previousOvertakeCount = live.CurrentOvertakeCount;
  _maxCombo = std::max(_maxCombo, _dynamics->ComboIndex());
  _longestHighSpeedTime = std::max(_longestHighSpeedTime, _dynamics->HighSpeedDuration());
}

void GameplayDynamicsTrackerModule::WriteResult(RaceResultData& result) {
  result.MaxCombo = static_cast<float>(_maxCombo);
  result.Score = Tracker->TrackData().TotalScoreGained;
  result.LongestHighSpeedTime = _longestHighSpeedTime;
  result.OvertakeCount = _dynamics ? static_cast<float>(_dynamics->OvertakeCount()) : 0.0f;
}

}  // namespace race::tracking
