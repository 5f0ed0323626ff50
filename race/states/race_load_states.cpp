/*
 * Builds the race scene on load and takes it down on unload. Loading goes in a fixed order: road
 * data, player car, opponents, props, level overriders and traffic, before the level is announced
 * and the start state requested. The cars are placed by the road data held in the shared level
 * context, so that load is awaited first. Unloading releases the cars and the level, and clears
 * the same road pointer.
 */
#include "race/states/race_load_states.h"

#include "engine/core/errors.h"
#include "engine/core/time.h"
#include "engine/tasks/awaiters.h"
#include "race/contracts/race_events.h"

namespace race::states {

using contracts::RaceType;

engine::Task<> RaceLoadState::EnterCustomActionsAsync() {
  RaceServices& s = _ctx.services;
  if (!s.vehicles || !s.spawner)
    throw engine::InvalidOperationError("RaceLoadState: the race has no vehicle service or spawner");
  const contracts::RaceLevelData& level = _ctx.level.levelData;
  s.scene->ApplyWeather(level);
  {
    engine::Task<> roads = s.scene->LoadRoadDataAsync(_ctx.level);
    co_await roads;
  }
  s.scene->SetLevelReady(false, false);
  s.scene->SetRainLens(level.rainy);

  // Empties the vehicle service before the first spawn, so that the cars of this race do not join
  // earlier ones.
  s.vehicles->Clear();
  const contracts::RacePoint& start = level.mainPlayerStartPosition;
  contracts::IRaceVehicle* player = co_await s.spawner->SpawnOnLane(
      _ctx.level.playerVehicleId, start.SafeRotation(), _ctx.level.mainRoadData, start.laneIndex, start.waypointIndex);
  // The race cannot go on without the player's car, whereas an opponent that fails to spawn is
  // skipped below.
  if (!player) throw engine::InvalidOperationError("RaceLoadState: the player's car could not be spawned");
  s.vehicles->SetActiveLocalVehicle(player);

  if (_ctx.mode->HasOpponents()) {
    for (const contracts::RaceOpponent& opponent : level.raceData.opponentSpawnPoints) {
      const contracts::RacePoint& at = opponent.opponentStartPosition;
      contracts::IRaceVehicle* car = co_await s.spawner->SpawnOnLane(
          opponent.vehicleId, at.SafeRotation(), _ctx.level.mainRoadData, at.laneIndex, at.waypointIndex);
      if (!car) continue;
      car->SetEngineMaxPower(opponent.opponentPower);
      // The driver first, then its tuning: there is no driver to tune before it is added.
      co_await car->AddComputerDriverAsync(opponent.vehicleAIData);
    }
  }
  // The two flags go from false, false to true, false once the cars are in, and to true, true
  // after the traffic is made.
  s.scene->SetLevelReady(true, false);

  if (level.raceData.raceType != RaceType::None) co_await _ctx.mode->LoadRacePropsAsync(s.props);

  // Waiting for two frame ends puts one whole frame between the loaded props and the overriders.
  co_await engine::WaitForEndOfFrame();
  co_await engine::WaitForEndOfFrame();
  s.scene->ApplyLevelOverriders();

  co_await s.traffic->CreateAndInitialize(_ctx.level);
  s.scene->SetLevelReady(true, true);

  contracts::RaceEvents::OnLevelLoaded.Invoke(_ctx.level);
  Change(RaceStateType::StartState);

  // The stabilizer is on for the run-up; RaceProgressState later replaces this with the player's
  // saved assist setting.
  if (contracts::IRaceVehicle* p = _ctx.Player(); p && p->HasStabilizer()) p->SetStabilizerEnabled(true);
  _ctx.ReapplyControllerType();
  // The pause and pre-fail states set the time scale to 0, so a new race must not rely on the
  // value it finds.
  engine::Time::SetTimeScale(1);
}

engine::Task<> RaceUnloadState::EnterCustomActionsAsync() {
  RaceServices& s = _ctx.services;
  s.audio->StopMusic();
  // The spawner and the vehicle service may be null here, since the load state throws when either
  // is missing.
  if (s.spawner) s.spawner->ReleaseAllVehicles();
  if (s.vehicles) s.vehicles->Clear();
  contracts::RaceEvents::OnRaceEnded.Invoke();
  _ctx.HideScreen(contracts::RaceScreen::LevelScreen);
  s.scene->ReleaseLevelAssets();
  s.scene->SetRainLens(false);
  s.traffic->Destroy();
  // The pointer is cleared along with the level assets, before listeners hear that the race is
  // unloaded.
  _ctx.level.mainRoadData = nullptr;
  contracts::RaceEvents::OnRaceUnloaded.Invoke();
  if (contracts::IRaceCamera* camera = s.cameras->CurrentRaceCamera()) camera->Stop();
  co_await engine::WaitForEndOfFrame();
}

}  // namespace race::states
