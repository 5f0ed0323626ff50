#pragma once
#include "race/contracts/race_level.h"
#include "race/contracts/race_services.h"
#include "race/modes/race_mode_base.h"

namespace race::states {

// One car's rolling start.
class IRaceStartRunUp {
 public:
  virtual ~IRaceStartRunUp() = default;
  virtual void Begin() = 0;
  virtual void Tick() = 0;
  virtual void End() = 0;
};

// Places a car some waypoints behind its start, in its start gear, and holds it at the mode's
// initial speed until it is released.
class VehicleRaceStartRunUp : public IRaceStartRunUp {
 public:
  VehicleRaceStartRunUp(const contracts::RaceLevelContext& level, const contracts::RacePoint& startData,
                        contracts::IRaceVehicle& car, modes::RaceModeBase& mode,
                        contracts::IRaceVehicleSpawner* spawner);

  void Begin() override;
  void Tick() override;
  void End() override;

 private:
  const contracts::RaceLevelContext& _level;
  contracts::RacePoint _startData;
  contracts::IRaceVehicle& _car;
  modes::RaceModeBase& _mode;
  contracts::IRaceVehicleSpawner* _spawner;
  bool _previousCenterLane = false;
};

// The gear counted from neutral (negative for reverse) a car starts the run-up in.
[[nodiscard]] int StartGear(const contracts::RaceDrivetrain& drivetrain, float initialSpeedKmh);
// The spline piece of a lane holding the waypoint (pieces are end-exclusive, as the lane's own
// queries read them); -1 with the error log when none does.
[[nodiscard]] int SegmentOfWaypoint(const traffic::roads::RoadData* road, int lane, int waypoint);

}  // namespace race::states
