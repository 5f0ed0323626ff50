/*
 * Runs the parts of a race that its modes share: services, timer, result and reward. Initialize
 * comes first, since it stores the level and fills in default settings, audio and records where
 * none are given. BindTrackers then resets the timer and lets the mode set it up. Finish turns
 * timer and tracker data into a result, has the mode judge it and prices it last. Vehicles,
 * economy and trackers may stay null, so the helpers here test for them.
 */
#include "race/modes/race_mode_base.h"

#include "race/contracts/race_null_services.h"

#include "engine/core/log.h"

namespace race::modes {

using contracts::RaceRewardData;

RaceRewardData RaceModeBase::CreateReward(const contracts::RaceLevelContext&) { return RaceRewardData{}; }

float RaceModeBase::GetInitialSpeed() { return Settings().defaultInitialSpeed; }

engine::Task<> RaceModeBase::LoadRacePropsAsync(contracts::IRacePropSpawner* props) {
  if (!props || !props->HasProp(contracts::RacePropKind::FinishLine)) co_return;
  co_await props->SpawnProp(contracts::RacePropKind::FinishLine, RaceData().finishLineTransformData, 0);
}

void RaceModeBase::Initialize(const RaceModeServices& services, const contracts::RaceLevelContext& context) {
  // Static, because _services keeps plain pointers to these beyond this call; the modes share the
  // same three objects.
  static const contracts::RaceSettings defaults;
  static contracts::NullRaceAudio nullAudio;
  static contracts::NullRaceRecords nullRecords;
  _services = services;
  if (!_services.settings) _services.settings = &defaults;
  if (!_services.audio) _services.audio = &nullAudio;
  if (!_services.records) _services.records = &nullRecords;
  _level = context.levelData;
  RaceType = _level.raceData.raceType;
}

void RaceModeBase::BindTrackers(tracking::RaceTrackerMap* trackers) {
  // Stored before SetupTimer runs, since some modes build their ranking from Trackers() there.
  _trackers = trackers;
  Timer = contracts::RaceTimerData{};
  SetupTimer(_level);
}

void RaceModeBase::Finish(const contracts::RaceLevelContext& context) {
  Result = contracts::RaceResultData{};
  Result.Duration = Timer.AccumulatedTime;
  Result.ElapsedTime = Timer.ElapsedTime;
  Result.RemainingTime = Timer.TimeLimit - Timer.ElapsedTime;
  if (_trackers)
    if (tracking::RaceVehicleTracker* player = _trackers->Find(Player())) player->WriteResult(Result);
  // The outcome must be set before CreateReward, because SuccessReward pays nothing unless it is a
  // win.
  EvaluateResult();
  Result.Reward = CreateReward(context);
}

contracts::IRaceVehicle* RaceModeBase::Player() const {
  return _services.vehicles ? _services.vehicles->ActiveLocalVehicle() : nullptr;
}

const contracts::VehicleTrackData& RaceModeBase::PlayerData() const {
  static const contracts::VehicleTrackData empty;
  if (!_trackers) return empty;
  const tracking::RaceVehicleTracker* player = _trackers->Find(Player());
  return player ? player->TrackData() : empty;
}

int RaceModeBase::RewardKey(const contracts::RaceLevelContext& context) const {
  // Index 2 gives key 3; with a loop start of 10 and at least one loop done it gives 13.
  int key = context.levelIndex + 1;
  if (_services.records->LevelLoopCount() > 0) key += context.loopStartLevelIndex;
  return key;
}

float RaceModeBase::SuccessReward(int key) const {
  if (Result.Outcome != contracts::RaceOutcome::Win || !_services.economy) return 0;
  auto it = _services.economy->_levelRewards.find(key);
  return it == _services.economy->_levelRewards.end() ? 0.0f : it->second;
}

void RaceModeBase::StartOpponents() {
  if (!_services.vehicles) return;
  for (contracts::IRaceVehicle* car : _services.vehicles->GetAllVehicles()) {
    if (car == Player()) continue;
    if (car->HasAI()) car->StartAI();
    else engine::Debug::LogError("VehicleAIBehaviour not found on vehicle " + car->Name());
  }
}

void RaceModeBase::PlaySfx(const std::string& key) { _services.audio->PlaySfx(key, 1.0f); }

}  // namespace race::modes
