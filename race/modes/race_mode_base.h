#pragma once
#include <string>

#include "engine/tasks/task.h"
#include "race/contracts/race_level.h"
#include "race/contracts/race_records.h"
#include "race/contracts/race_services.h"
#include "race/contracts/race_settings.h"
#include "race/tracking/race_tracker_map.h"

namespace race::modes {

// What a race mode is given by the race state machine.
struct RaceModeServices {
  contracts::IRaceVehicleService* vehicles = nullptr;
  contracts::IRaceAudio* audio = nullptr;      // none: a do-nothing one
  contracts::IRaceRecords* records = nullptr;  // none: a player with nothing saved
  const contracts::RaceSettings* settings = nullptr;
  const contracts::RaceEconomyData* economy = nullptr;  // may be null (no priced parts)
};

// The rule book of one race: when it is over, who won, what it pays, how fast the cars start,
// which props it places and how it uses the race timer.
class RaceModeBase {
 public:
  virtual ~RaceModeBase() = default;

  // Whether a finished race goes to the pre-fail state first.
  [[nodiscard]] virtual bool CanPreFail() { return false; }
  // Whether the level's computer opponents race in it (spawned at load, shown at the start).
  [[nodiscard]] virtual bool HasOpponents() const { return false; }
  // Asked once per frame by the progress state; timed modes tick their timer here.
  [[nodiscard]] virtual bool IsFinished() = 0;
  [[nodiscard]] virtual contracts::RaceRewardData CreateReward(const contracts::RaceLevelContext& context);
  // km/h the start run-up brings every car to.
  [[nodiscard]] virtual float GetInitialSpeed();
  // Places the props the mode needs; the base places the finish line.
  virtual engine::Task<> LoadRacePropsAsync(contracts::IRacePropSpawner* props);
  virtual void EvaluateResult() = 0;
  virtual void SetupTimer(const contracts::RaceLevelData& level) = 0;
  virtual void OnPreFailContinue() {}

  void Initialize(const RaceModeServices& services, const contracts::RaceLevelContext& context);
  // A new timer, then SetupTimer.
  void BindTrackers(tracking::RaceTrackerMap* trackers);
  // A new result from the timer and the player's tracker, evaluated and priced.
  void Finish(const contracts::RaceLevelContext& context);

  std::string RaceId;
  contracts::RaceType RaceType = contracts::RaceType::None;
  contracts::RaceResultData Result;
  contracts::RaceTimerData Timer;
  bool PreFailUsed = false;

  [[nodiscard]] tracking::RaceTrackerMap* Trackers() const { return _trackers; }
  [[nodiscard]] const contracts::RaceSettings& Settings() const { return *_services.settings; }

 protected:
  [[nodiscard]] const contracts::RaceData& RaceData() const { return _level.raceData; }
  [[nodiscard]] const contracts::RaceLevelData& Level() const { return _level; }
  [[nodiscard]] contracts::IRaceVehicle* Player() const;
  // The player's published track data (empty before the trackers are bound).
  [[nodiscard]] const contracts::VehicleTrackData& PlayerData() const;
  void StandardTimerSetup() { Timer.Restart(RaceData().timeLimit); }
  // Reward key: level number, plus the loop start once the series has looped.
  [[nodiscard]] int RewardKey(const contracts::RaceLevelContext& context) const;
  [[nodiscard]] float SuccessReward(int key) const;
  // Starts the computer driver of every car but the player's.
  void StartOpponents();
  void PlaySfx(const std::string& key);

  RaceModeServices _services;

 private:
  contracts::RaceLevelData _level;
  tracking::RaceTrackerMap* _trackers = nullptr;
};

}  // namespace race::modes
