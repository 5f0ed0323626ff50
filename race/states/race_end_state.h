#pragma once
#include "race/states/race_state.h"

namespace race::states {

// Pays the reward, reports the race, brakes every car under the end camera, then shows the
// victory or defeat screen and moves the saved progress on after a win.
class RaceEndState : public RaceState {
 public:
  explicit RaceEndState(RaceStateContext& context) : RaceState(RaceStateType::EndState, context) {}
  void OnTick() override;

  [[nodiscard]] bool ResultShown() const { return _resultShown; }

 protected:
  void OnEnterState(const std::optional<RaceStateType>& previous) override;

 private:
  void SendLevelCompleteEvents();
  void AdvanceLevelProgress();

  float _timeInState = 0;
  bool _resultShown = false;
};

}  // namespace race::states
