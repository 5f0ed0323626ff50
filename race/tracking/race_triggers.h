#pragma once
#include <vector>

#include "race/tracking/race_vehicle_tracker.h"

namespace race::tracking {

// A checkpoint prop's trigger: each car counts it once.
class Checkpoint {
 public:
  // Room for a full field up front: the first cars through must not allocate mid-race.
  static constexpr std::size_t ReservedRacers = 16;
  Checkpoint() { _counted.reserve(ReservedRacers); }
  // A copy (a prop instantiated from its template) keeps the room.
  Checkpoint(const Checkpoint& other) : Checkpoint() { _counted = other._counted; }
  Checkpoint& operator=(const Checkpoint& other) = default;
  // The entering collider's car tracker, or null for anything that is not a racing car.
  void OnTrackerEntered(RaceVehicleTracker* tracker);

 private:
  std::vector<const RaceVehicleTracker*> _counted;
};

// The finish line (and speed trap) prop's trigger: the flag is set for good.
class FinishLine {
 public:
  void OnTrackerEntered(RaceVehicleTracker* tracker) {
    if (tracker) tracker->LiveData().HasCrossedFinishLine = true;
  }
};

}  // namespace race::tracking
