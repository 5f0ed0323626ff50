#pragma once
#include <memory>

#include "race/states/race_state.h"
#include "race/tracking/race_tracker_map.h"

namespace race::states {

// The running race: dynamics and trackers ticked, the mode asked whether it is over.
class RaceProgressState : public RaceState {
 public:
  explicit RaceProgressState(RaceStateContext& context) : RaceState(RaceStateType::ProgressState, context) {}
  void OnTick() override;

  [[nodiscard]] tracking::RaceTrackerMap* Trackers() const { return _trackers.get(); }

 protected:
  void OnEnterState(const std::optional<RaceStateType>& previous) override;
  void OnExitState(const RaceStateType& next) override;

 private:
  std::unique_ptr<tracking::RaceTrackerMap> _trackers;
};

}  // namespace race::states
