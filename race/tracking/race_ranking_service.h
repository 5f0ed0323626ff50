#pragma once
#include <vector>

#include "race/contracts/race_level.h"
#include "race/tracking/race_tracker_map.h"

namespace race::tracking {

// Race positions: cars across the finish line first, in the order they crossed, then the rest by
// straight-line distance to the finish point.
class RaceRankingService {
 public:
  RaceRankingService(const RaceTrackerMap& trackers, const contracts::RaceData& raceData);

  void UpdatePositions();

 private:
  struct Racer {
    RaceVehicleTracker* tracker;
    int finishOrder;  // 0 until the car is seen across the line
    float distance;
  };
  engine::Vector3 _finishPoint;
  std::vector<Racer> _racers;
  int _finishedCount = 0;
};

}  // namespace race::tracking
