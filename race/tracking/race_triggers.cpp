/*
 * Counts a car at a checkpoint by searching the list of trackers already seen; null changes
 * nothing.
 */
#include "race/tracking/race_triggers.h"

#include <algorithm>

namespace race::tracking {

void Checkpoint::OnTrackerEntered(RaceVehicleTracker* tracker) {
  if (!tracker) return;
  if (std::find(_counted.begin(), _counted.end(), tracker) != _counted.end()) return;
  tracker->LiveData().PassedCheckpointCount += 1;
  _counted.push_back(tracker);
}

}  // namespace race::tracking
