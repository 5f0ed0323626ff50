/*
 * Owns one tracker for each Add call and finds it again by the car's address.
 */
#pragma once
#include <memory>
#include <vector>

#include "race/tracking/race_vehicle_tracker.h"

namespace race::tracking {

// Each racing car's tracker, in the vehicle service's order (the player first).
class RaceTrackerMap {
 public:
  RaceVehicleTracker& Add(contracts::IRaceVehicle& vehicle) {
    // Each tracker is its own heap object, so the pointers RaceRankingService keeps stay valid
    // when the vector grows.
    _trackers.push_back(std::make_unique<RaceVehicleTracker>(vehicle));
    return *_trackers.back();
  }
  [[nodiscard]] RaceVehicleTracker* Find(const contracts::IRaceVehicle* vehicle) const {
    // For a car added twice the first tracker wins; an unknown car gives null.
    for (const auto& t : _trackers)
      if (&t->Vehicle() == vehicle) return t.get();
    return nullptr;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<RaceVehicleTracker>>& All() const { return _trackers; }
  [[nodiscard]] std::size_t Count() const { return _trackers.size(); }

 private:
  std::vector<std::unique_ptr<RaceVehicleTracker>> _trackers;
};

}  // namespace race::tracking
