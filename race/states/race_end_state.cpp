/*
 * Runs the end of a race, from paying the reward to saving the next level. Entering grants the
 * reward, stops the computer drivers, reports the result and starts the end camera. Each tick then
 * brakes the cars until the camera sequence has run out, when the victory or defeat screen is
 * shown once. A win also moves the saved progress on. Timing and result both come from the shared
 * context, so the mode must have finished before this state is entered.
 */
#include "race/states/race_end_state.h"

#include "engine/core/time.h"
#include "engine/text/format.h"
#include "race/contracts/race_events.h"
#include "race/states/race_analytics.h"
#include "services/analytics/i_analytics_hub.h"
#include "services/analytics/i_attribution_service.h"

namespace race::states {

using contracts::RaceOutcome;

void RaceEndState::OnEnterState(const std::optional<RaceStateType>& previous) {
  // Coming back from a pause keeps the timer and the shown flag; without this return the reward
  // would be granted and the events sent a second time.
  if (IsPause(previous)) return;
  RaceServices& s = _ctx.services;
  _timeInState = 0;
  _resultShown = false;
  _ctx.mode->Result.Reward.Grant(*s.records);
  for (contracts::IRaceVehicle* car : s.vehicles->GetAllVehicles()) {
    if (!car) continue;
    // From here on OnTick sets the vertical input of these cars too.
    if (car->HasAI()) car->StopAI();
    car->SetAutoInput(false);
  }
  SendLevelCompleteEvents();
  s.audio->PlayMusic("sfx_raceResultMusic", true);
  // The camera is switched before its duration is read for the popup below. A 5 s sequence gives 4
  // s there, and one shorter than 1 s gives 0.
  s.cameras->SwitchCamera(contracts::GameCameraType::RaceEndCameraType, std::nullopt);
  // Without an end camera the sequence lasts 0 s: the popup hides at once and the result follows.
  s.screens->ShowPopupWithDelay(contracts::RacePopup::ObjectivePopup, 0.0f,
                                std::max(0.0f, _ctx.CurrentCameraDuration() - 1.0f));
}

void RaceEndState::SendLevelCompleteEvents() {
  RaceServices& s = _ctx.services;
  if (s.analytics) s.analytics->ReportEvent("level_complete", LevelCompleteParameters(_ctx));
  const int number = _ctx.level.levelIndex + 1;
  // Levels are counted from one here: index 9 is level 10 and reports "complete_level10", while
  // index 10 reports nothing.
  if (number % 10 == 0 && s.attribution) s.attribution->ReportEvent(engine::text::Format("complete_level{0}", number));
}

void RaceEndState::OnTick() {
  RaceServices& s = _ctx.services;
  if (!_ctx.Player()) return;
  _timeInState += engine::Time::DeltaTime();
  for (contracts::IRaceVehicle* car : s.vehicles->GetAllVehicles()) {
    if (!car) continue;
    const float threshold =
        car->HasAI() ? _ctx.mode->Settings().aiRaceEndBrakeSpeed : _ctx.mode->Settings().raceEndBrakeSpeed;
    // Brakes fully above the threshold, then holds a slight forward input. With a threshold of 5,
    // a speed of 20 gives -1 and a speed of 4 gives 0.1.
    car->SetVerticalInput(car->ForwardSpeed() > threshold ? -1.0f : 0.1f);
  }
  // The comparison is strict, so with a 0 s sequence the result follows on the first tick that has
  // a positive delta. Later ticks stop here but have already braked the cars.
  if (_resultShown || !(_timeInState > _ctx.CurrentCameraDuration())) return;
  _resultShown = true;
  contracts::RaceEvents::OnRaceEnded.Invoke();
  _ctx.HideScreen(contracts::ResultScreenFor(_ctx.mode->RaceType));
  const bool won = _ctx.mode->Result.Outcome == RaceOutcome::Win;
  _ctx.ShowScreen(won ? contracts::RaceScreen::RaceVictoryScreen : contracts::RaceScreen::RaceDefeatScreen);
  if (won) AdvanceLevelProgress();
}

void RaceEndState::AdvanceLevelProgress() {
  RaceServices& s = _ctx.services;
  const contracts::RaceLevelContext* current = s.levelLoader->CurrentLevelContext();
  // The loader's current level is preferred; the race's own level is used when the loader has
  // none.
  if (!current) current = &_ctx.level;
  if (!current->isProgressionLevel) return;
  int seriesIndex = current->seriesIndex;
  std::string seriesName = current->seriesName;
  int next = current->levelIndex + 1;
  // With 10 levels in the series, winning index 3 saves index 4. Winning index 9 gives 10, which
  // is past the end, so a loop is added and index 0 of the loop series is saved.
  if (next >= current->seriesLevelCount) {
    if (current->loopSeriesIndex < 0) {
      engine::Debug::LogError(engine::LogTag{"RaceEndState"},
                              "The loop series is unknown; the saved progress stays where it is");
      return;
    }
    // The saved name follows the index into the loop series, so both name the same series.
    seriesIndex = current->loopSeriesIndex;
    seriesName = current->loopSeriesName;
    s.records->AddLoop(current->levelIndex + 1);
    next = 0;
  }
  s.records->SetMaxLevel(seriesName, seriesIndex, next);
}

}  // namespace race::states
