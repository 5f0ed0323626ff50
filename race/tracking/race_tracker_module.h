#pragma once
#include "race/contracts/race_level.h"
#include "race/contracts/race_records.h"
#include "race/contracts/race_vehicle.h"

namespace traffic::roads {
class LaneData;
}

namespace race::tracking {

class RaceVehicleTracker;

// One part of what a tracker collects about its car.
class RaceTrackerModule {
 public:
  virtual ~RaceTrackerModule() = default;
  virtual void WriteResult(contracts::RaceResultData& /*result*/) {}
  virtual void Tick(contracts::VehicleTrackData& live) = 0;
  virtual void Initialize(const contracts::RaceLevelContext& context) = 0;

  RaceVehicleTracker* Tracker = nullptr;
};

// Counts crashes: each frame with a new moving-object hit once, each static contact once.
class CrashTrackerModule : public RaceTrackerModule {
 public:
  void WriteResult(contracts::RaceResultData& result) override { result.CrashCount = _crashCount; }
  void Tick(contracts::VehicleTrackData& live) override;
  void Initialize(const contracts::RaceLevelContext& context) override;

 private:
  contracts::IRaceCrashSource* _crash = nullptr;
  int _crashCount = 0;
  bool _staticCollisionOn = false;
};

class SpeedTrackerModule : public RaceTrackerModule {
 public:
  void WriteResult(contracts::RaceResultData& result) override;
  void Tick(contracts::VehicleTrackData& live) override;
  void Initialize(const contracts::RaceLevelContext&) override {}

 private:
  float _maxSpeed = 0;
};

// Progress along the reference lane (the main road's first single-piece lane).
class CourseProgressTrackerModule : public RaceTrackerModule {
 public:
  void WriteResult(contracts::RaceResultData& result) override;
  void Tick(contracts::VehicleTrackData& live) override;
  void Initialize(const contracts::RaceLevelContext& context) override;

  [[nodiscard]] int ReferenceLaneIndex() const { return _laneIndex; }
  [[nodiscard]] float CourseLength() const { return _courseLength; }

 private:
  const traffic::roads::LaneData* _lane = nullptr;
  int _laneIndex = -1;
  int _startIndex = 0;
  int _endIndex = 0;
  int _currentIndex = 0;
  float _courseLength = 0;
  // The distance left from _distanceLeftIndex (-1: none worked out yet).
  int _distanceLeftIndex = -1;
  float _distanceLeft = 0;
};

class GameplayDynamicsTrackerModule : public RaceTrackerModule {
 public:
  void WriteResult(contracts::RaceResultData& result) override;
  void Tick(contracts::VehicleTrackData& live) override;
  void Initialize(const contracts::RaceLevelContext& context) override;

 private:
  contracts::IRaceGameplayDynamics* _dynamics = nullptr;
  int _maxCombo = 0;
  float _longestHighSpeedTime = 0;
  int _previousOvertakeCount = 0;
};

// The first lane of the road with exactly one spline piece; -1 with the error log when none.
[[nodiscard]] int FindSingleSegmentLane(const traffic::roads::RoadData& road);

}  // namespace race::tracking
