/*
 * Gives the race a rolling start: on entry, cars that have a start point get a run-up, and each
 * tick drives the run-ups and measures time against the start camera's duration. Release then ends
 * the run-ups and moves to the progress state. A pause leaves and re-enters this state without
 * touching the run-ups or the clock, so both go on where they stopped.
 */
#include "race/states/race_start_state.h"

#include "engine/core/time.h"
#include "race/contracts/race_events.h"

namespace race::states {

using contracts::GameCameraType;
using contracts::RaceCameraType;
using contracts::RaceType;

void RaceStartState::OnEnterState(const std::optional<RaceStateType>& previous) {
  if (IsPause(previous)) return;
  RaceServices& s = _ctx.services;
  _runUps.clear();
  _timeInState = 0;
  _vehicleCameraOn = false;
  s.audio->StopMusic();
  s.audio->PlayMusic("sfx_raceBackgroundMusic", false);
  _ctx.ShowScreen(contracts::RaceScreen::LevelScreen);

  const auto& level = _ctx.level.levelData;
  int count = 0;
  for (contracts::IRaceVehicle* car : s.vehicles->GetAllVehicles()) {
    // Null entries use up an index too, so the car at index 1 keeps spawn point 0 whatever else is
    // in the list.
    const int index = count++;
    if (!car) continue;
    car->SetAutoInput(false);
    const contracts::RacePoint* start = nullptr;
    if (car == _ctx.Player()) start = &level.mainPlayerStartPosition;
    else if (index - 1 >= 0 && index - 1 < static_cast<int>(level.raceData.opponentSpawnPoints.size()))
      start = &level.raceData.opponentSpawnPoints[static_cast<std::size_t>(index - 1)].opponentStartPosition;
    if (!start) continue;  // a car the level has no start for rolls on where it is
    auto runUp = std::make_unique<VehicleRaceStartRunUp>(_ctx.level, *start, *car, *_ctx.mode, s.spawner);
    runUp->Begin();
    _runUps.emplace_back(car, std::move(runUp));
  }
  engine::Time::SetTimeScale(1);

  s.cameras->SwitchCamera(GameCameraType::RaceStartCameraType,
                          _ctx.mode->HasOpponents() ? RaceCameraType::RaceStartWithAI : RaceCameraType::RaceStart);
  if (!s.cameras->CurrentRaceCamera()) {
    // No start sequence to watch: drive at once, and no objective popup to time.
    s.cameras->SwitchCamera(GameCameraType::VehicleCameraType, std::nullopt);
    Release();
    return;
  }
  // With a 4 s camera the last argument is 2.5.
  s.screens->ShowPopupWithDelay(contracts::RacePopup::ObjectivePopup, 0.3f, _ctx.CurrentCameraDuration() - 1.5f);
}

void RaceStartState::OnTick() {
  RaceServices& s = _ctx.services;
  if (!s.cameras->CurrentRaceCamera()) return;
  for (auto& [car, runUp] : _runUps) runUp->Tick();
  _timeInState += engine::Time::DeltaTime();
  const float duration = _ctx.CurrentCameraDuration();
  if (!_vehicleCameraOn && _timeInState >= duration * VehicleCameraFraction) {
    s.cameras->SwitchCamera(GameCameraType::VehicleCameraType, std::nullopt);
    _vehicleCameraOn = true;
  }
  // With a 4 s camera this is reached at 3.4 s. Release has to stay outside the tick loop above,
  // because it empties _runUps.
  if (_timeInState >= duration * ReleaseFraction) Release();
}

void RaceStartState::Release() {
  for (auto& [car, runUp] : _runUps) {
    car->SetAutoInput(true);
    runUp->End();
  }
  _runUps.clear();
  Change(RaceStateType::ProgressState);
}

void RaceStartState::OnExitState(const RaceStateType& next) {
  // A pause is not the start of the race, so OnRaceStarted waits for the change to the progress
  // state.
  if (IsPause(next)) return;
  _ctx.ShowScreen(contracts::ResultScreenFor(_ctx.mode->RaceType));
  contracts::RaceEvents::OnRaceStarted.Invoke();
}

}  // namespace race::states
