#include "race/tracking/race_ranking_service.h"

#include <algorithm>

namespace race::tracking {

RaceRankingService::RaceRankingService(const RaceTrackerMap& trackers, const contracts::RaceData& raceData)
    : _finishPoint(raceData.GetFinishPosition()) {
  for (const auto& t : trackers.All()) _racers.push_back({t.get(), 0, 0.0f});
}

void RaceRankingService::UpdatePositions() {
  for (Racer& r : _racers) {
    // The live flag is what the finish line writes; the order is kept from the first sighting.
    if (r.finishOrder == 0 && r.tracker->LiveData().HasCrossedFinishLine) r.finishOrder = ++_finishedCount;
    r.distance = engine::Vec3::Distance(r.tracker->Vehicle().Position(), _finishPoint);
  }
  // A strict weak order: finished before unfinished, finished by crossing order, the rest
  // nearest first; ties keep their list order (stable sort).
  std::stable_sort(_racers.begin(), _racers.end(), [](const Racer& a, const Racer& b) {
    const bool aDone = a.finishOrder > 0;
    const bool bDone = b.finishOrder > 0;
    if (aDone != bDone) return aDone;
    if (aDone) return a.finishOrder < b.finishOrder;
    return a.distance < b.distance;
  });
  int position = 1;
  for (Racer& r : _racers) r.tracker->SetPositionOrder(position++);
}

}  // namespace race::tracking
