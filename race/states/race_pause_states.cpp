/*
 * Freezes the race for a pause and brings it back. Both pause states remember where they came
 * from, mute the engines and set the time scale to 0. A normal pause of the running race resumes
 * through the countdown, which restores time and sound as it exits; other resumes restore them
 * directly.
 */
#include "race/states/race_pause_states.h"

#include "engine/core/time.h"
#include "race/contracts/race_events.h"

namespace race::states {

void RacePauseState::OnEnterState(const std::optional<RaceStateType>& previous) {
  _previous = previous;
  _ctx.SetEngineSound(false);
  engine::Time::SetTimeScale(0);
  _ctx.ShowScreen(contracts::RaceScreen::LevelPauseScreen);
}

void RacePauseState::OnExitState(const RaceStateType&) { _ctx.HideScreen(contracts::RaceScreen::LevelPauseScreen); }

void RacePauseState::Resume() {
  // A late or repeated call does nothing once the state has been left, or when there is no state
  // to go back to.
  if (!_isStateActive || !_previous) return;
  if (*_previous != RaceStateType::ProgressState) {
    engine::Time::SetTimeScale(1);
    _ctx.SetEngineSound(true);
    Change(*_previous);
  } else {
    // Time stays at 0 and the engines stay muted here, so the race stands still while the
    // countdown runs.
    Change(RaceStateType::RaceCountdownState);
  }
  _ctx.ReapplyControllerType();
}

void RaceTutorialPauseState::OnEnterState(const std::optional<RaceStateType>& previous) {
  _previous = previous;
  _ctx.SetEngineSound(false);
  engine::Time::SetTimeScale(0);
}

void RaceTutorialPauseState::Resume() {
  if (!_isStateActive || !_previous) return;
  engine::Time::SetTimeScale(1);
  _ctx.SetEngineSound(true);
  Change(*_previous);
  _ctx.ReapplyControllerType();
}

void RaceCountdownState::OnEnterState(const std::optional<RaceStateType>&) {
  _count = 3;
  _stepTime = 0;
  _ctx.ShowScreen(contracts::RaceScreen::RaceCountdownScreen);
  contracts::RaceEvents::OnCountdownTick.Invoke(3);
  _ctx.services.audio->PlaySfx("sfx_warningTimerSound", 1);
}

void RaceCountdownState::OnTick() {
  // The time scale is 0 during the countdown, so scaled time would not advance it.
  _stepTime += engine::Time::UnscaledDeltaTime();
  // A little slack so that 36 frames of 1/60 s make one step despite float sums.
  if (_stepTime + 1e-4f < StepSeconds) return;
  _count -= 1;
  // Any overshoot is dropped: one frame of 2 s still counts a single step. At 0.6 s a step, the
  // race runs again after about 1.8 s.
  _stepTime = 0;
  if (_count > 0) _ctx.services.audio->PlaySfx("sfx_warningTimerSound", 1);
  // Listeners hear 3, 2, 1 and 0; the warning sound is left out for 0.
  contracts::RaceEvents::OnCountdownTick.Invoke(_count);
  if (_count == 0) Change(RaceStateType::ProgressState);
}

void RaceCountdownState::OnExitState(const RaceStateType&) {
  engine::Time::SetTimeScale(1);
  _ctx.SetEngineSound(true);
  _ctx.HideScreen(contracts::RaceScreen::RaceCountdownScreen);
}

}  // namespace race::states
