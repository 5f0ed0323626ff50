#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "race/states/race_start_run_up.h"
#include "race/states/race_state.h"

namespace race::states {

// The rolling start under the race-start camera: driving camera at half of its sequence, cars
// released at 85 %.
class RaceStartState : public RaceState {
 public:
  explicit RaceStartState(RaceStateContext& context) : RaceState(RaceStateType::StartState, context) {}
  void OnTick() override;

  static constexpr float VehicleCameraFraction = 0.5f;
  static constexpr float ReleaseFraction = 0.85f;

 protected:
  void OnEnterState(const std::optional<RaceStateType>& previous) override;
  void OnExitState(const RaceStateType& next) override;

 private:
  void Release();

  std::vector<std::pair<contracts::IRaceVehicle*, std::unique_ptr<IRaceStartRunUp>>> _runUps;
  float _timeInState = 0;
  bool _vehicleCameraOn = false;
};

}  // namespace race::states
