#pragma once
#include "race/states/race_state.h"

namespace race::states {

// Frozen behind the pause screen; resumes to where it came from (through the countdown when
// that was the running race).
class RacePauseState : public RaceState {
 public:
  explicit RacePauseState(RaceStateContext& context) : RaceState(RaceStateType::PauseState, context) {}
  void Resume();

 protected:
  void OnEnterState(const std::optional<RaceStateType>& previous) override;
  void OnExitState(const RaceStateType& next) override;

 private:
  std::optional<RaceStateType> _previous;
};

// Frozen for a tutorial step, without a screen. Reports itself as PauseState, so what follows
// treats it as a pause.
class RaceTutorialPauseState : public RaceState {
 public:
  explicit RaceTutorialPauseState(RaceStateContext& context) : RaceState(RaceStateType::PauseState, context) {}
  void Resume();

 protected:
  void OnEnterState(const std::optional<RaceStateType>& previous) override;

 private:
  std::optional<RaceStateType> _previous;
};

// 3, 2, 1 on unscaled time before the race runs again.
class RaceCountdownState : public RaceState {
 public:
  explicit RaceCountdownState(RaceStateContext& context) : RaceState(RaceStateType::RaceCountdownState, context) {}
  void OnTick() override;

  static constexpr float StepSeconds = 0.6f;

 protected:
  void OnEnterState(const std::optional<RaceStateType>& previous) override;
  void OnExitState(const RaceStateType& next) override;

 private:
  int _count = 3;
  float _stepTime = 0;
};

}  // namespace race::states
