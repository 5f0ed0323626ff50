#pragma once
#include <memory>
#include <vector>

#include "race/modes/race_mode_base.h"
#include "race/tracking/race_ranking_service.h"

namespace race::modes {

// Drive to the line; always a win. Also plays levels whose race type is None.
class FreeDriveRaceMode : public RaceModeBase {
 public:
  bool IsFinished() override { return PlayerData().HasCrossedFinishLine; }
  void EvaluateResult() override { Result.Outcome = contracts::RaceOutcome::Win; }
  void SetupTimer(const contracts::RaceLevelData&) override {}
};

// Reach the line before the time runs out.
class BeatTheClockRaceMode : public RaceModeBase {
 public:
  bool IsFinished() override;
  void EvaluateResult() override;
  void SetupTimer(const contracts::RaceLevelData&) override { StandardTimerSetup(); }
};

// Reach the speed trap in time and fast enough.
class CatchAndBreakRaceMode : public RaceModeBase {
 public:
  bool IsFinished() override;
  void EvaluateResult() override;
  void SetupTimer(const contracts::RaceLevelData&) override { StandardTimerSetup(); }
  engine::Task<> LoadRacePropsAsync(contracts::IRacePropSpawner* props) override;
};

// Every checkpoint passed adds the time limit again; pass them all in time.
class CheckpointChaseRaceMode : public RaceModeBase {
 public:
  bool IsFinished() override;
  void EvaluateResult() override;
  void SetupTimer(const contracts::RaceLevelData& level) override;
  engine::Task<> LoadRacePropsAsync(contracts::IRacePropSpawner* props) override;

 private:
  float _bonusSeconds = 0;
  int _lastCheckpointCount = 0;
};

// Every overtake buys time; reach the line before it runs out.
class RiskItAllRaceMode : public RaceModeBase {
 public:
  bool IsFinished() override;
  void EvaluateResult() override;
  void SetupTimer(const contracts::RaceLevelData&) override { StandardTimerSetup(); }
};

// Stay above the minimum speed: each drop starts a cooldown; staying below for all of it loses.
class PaceKeeperRaceMode : public RaceModeBase {
 public:
  explicit PaceKeeperRaceMode(bool aboveMinimum = true) : _isAboveMinimum(aboveMinimum) {}
  bool IsFinished() override;
  void EvaluateResult() override;
  void SetupTimer(const contracts::RaceLevelData& level) override;
  float GetInitialSpeed() override { return RaceData().minimumSpeedLimit; }

 private:
  float _paceCooldown = 0;
  float _minimumSpeed = 0;
  bool _isAboveMinimum;
};

// A race against computer opponents, decided by position at the line.
class ClassicRaceMode : public RaceModeBase {
 public:
  bool HasOpponents() const override { return true; }
  bool IsFinished() override;
  void EvaluateResult() override;
  void SetupTimer(const contracts::RaceLevelData& level) override;
  contracts::RaceRewardData CreateReward(const contracts::RaceLevelContext& context) override;

  [[nodiscard]] float RaceClock() const { return _raceClock; }

 private:
  std::unique_ptr<tracking::RaceRankingService> _ranking;
  float _raceClock = 0;
};

// At each checkpoint the last car still at the old count is out.
class KnockOutRaceMode : public RaceModeBase {
 public:
  // A knockout without its opponents would be lost on its first frame.
  bool HasOpponents() const override { return true; }
  bool IsFinished() override;
  void EvaluateResult() override;
  void SetupTimer(const contracts::RaceLevelData& level) override;
  engine::Task<> LoadRacePropsAsync(contracts::IRacePropSpawner* props) override;

  [[nodiscard]] const std::vector<contracts::IRaceVehicle*>& RemainingCars() const { return _remaining; }
  [[nodiscard]] int Stage() const { return _stage; }

 private:
  std::vector<contracts::IRaceVehicle*> _remaining;
  std::unique_ptr<tracking::RaceRankingService> _ranking;
  contracts::IRaceVehicle* _lastAlone = nullptr;
  int _stage = 0;
  int _total = 0;
};

// Score above the target and cross the line in time; one continue by rewarded ad.
class TimeScoreRaceMode : public RaceModeBase {
 public:
  bool CanPreFail() override { return Timer.IsTimeUp; }
  bool IsFinished() override;
  void EvaluateResult() override;
  void SetupTimer(const contracts::RaceLevelData&) override { StandardTimerSetup(); }
  void OnPreFailContinue() override { Timer.Restart(Settings().durationAddedAfterPreFail); }
  contracts::RaceRewardData CreateReward(const contracts::RaceLevelContext& context) override;
};

// Makes the mode of a race type; null for a number no race type has.
class RaceModeFactory {
 public:
  [[nodiscard]] std::unique_ptr<RaceModeBase> Create(contracts::RaceType type) const;
};

}  // namespace race::modes
