#pragma once
#include <array>
#include <memory>

#include "race/tracking/race_tracker_module.h"

namespace race::tracking {

// Collects what the race rules need to know about one car. Modules, triggers and the ranking
// write the live data; everyone else reads TrackData, refreshed at the end of each tick.
class RaceVehicleTracker {
 public:
  explicit RaceVehicleTracker(contracts::IRaceVehicle& vehicle) : _vehicle(&vehicle) {}
  ~RaceVehicleTracker();
  RaceVehicleTracker(const RaceVehicleTracker&) = delete;
  RaceVehicleTracker& operator=(const RaceVehicleTracker&) = delete;

  void Initialize(const contracts::RaceLevelContext& context);
  void Tick();
  void WriteResult(contracts::RaceResultData& result) const;
  void SetPositionOrder(int order) { _live.PositionOrder = order; }

  [[nodiscard]] const contracts::VehicleTrackData& TrackData() const { return _published; }
  void SetTrackData(const contracts::VehicleTrackData& data) { _published = data; }
  // What triggers and the ranking write into.
  [[nodiscard]] contracts::VehicleTrackData& LiveData() { return _live; }
  [[nodiscard]] contracts::IRaceVehicle& Vehicle() const { return *_vehicle; }

 private:
  contracts::IRaceVehicle* _vehicle;
  contracts::VehicleTrackData _live;
  contracts::VehicleTrackData _published;
  std::array<std::unique_ptr<RaceTrackerModule>, 4> _modules;
};

}  // namespace race::tracking
