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
  // Insertion sort: stable like std::stable_sort, but with no buffer to allocate each frame,
  // and the few racers are nearly in order already.
  const auto before = [](const Racer& a, const Racer& b) {
    const bool aDone = a.finishOrder > 0;
    const bool bDone = b.finishOrder > 0;
    if (aDone != bDone) return aDone;
    if (aDone) return a.finishOrder < b.finishOrder;
    return a.distance < b.distance;
  };
  for (std::size_t i = 1; i < _racers.size(); ++i)
    for (std::size_t j = i; j > 0 && before(_racers[j], _racers[j - 1]); --j) std::swap(_racers[j], _racers[j - 1]);
  int position = 1;
  for (Racer& r : _racers) r.tracker->SetPositionOrder(position++);
}

}  // namespace race::tracking
