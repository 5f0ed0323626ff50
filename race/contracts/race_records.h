#pragma once
#include <string>

#include "race/contracts/race_type.h"

namespace race::contracts {

class IRaceRecords;

// The race clock of one race, on scaled game time.
struct RaceTimerData {
  bool IsTimeUp = false;
  float StartTime = 0;
  float ElapsedTime = 0;
  float TimeLimit = 0;
  float AccumulatedTime = 0;

  // Restarts with a limit from now.
  void Restart(float timeLimit);
  void Tick();
  [[nodiscard]] float GetRemainingTime() const { return TimeLimit - ElapsedTime; }
};

// What a race pays.
struct RaceRewardData {
  std::string Detail;
  float OvertakeReward = 0;
  float HighSpeedReward = 0;
  float ComboReward = 0;
  float DistanceReward = 0;
  float SuccessReward = 0;
  float BonusMultiplier = 1;
  bool IsGranted = false;
  bool IsBonusGranted = false;

  [[nodiscard]] float GetTotal() const;
  // Adds the total to the coins once.
  void Grant(IRaceRecords& records);
  // Adds total x (multiplier - 1) once.
  void GrantBonus(IRaceRecords& records);
};

// The result of a finished race.
struct RaceResultData {
  RaceOutcome Outcome = RaceOutcome::None;
  RaceRewardData Reward;
  std::string FailReason;
  float Duration = 0;
  float ElapsedTime = 0;
  float RemainingTime = 0;
  float OvertakeCount = 0;
  float PassedCheckpointCount = 0;
  int CrashCount = 0;
  float FinishSpeed = 0;
  float MaxSpeed = 0;
  int Position = 0;
  int RacerCount = 0;
  float CourseLength = 0;
  float DistanceTravelled = 0;  // km
  float RaceProgress = 0;       // percent
  float Score = 0;
  float LongestHighSpeedTime = 0;
  float MaxCombo = 0;
};

// One car's race data as the rules read it.
struct VehicleTrackData {
  bool HasCrossedFinishLine = false;
  int PassedCheckpointCount = 0;
  int PositionOrder = 0;
  bool HasNewOvertake = false;
  float CurrentSpeed = 0;
  int CurrentOvertakeCount = 0;
  float RacePositionPercentage = 0;
  float DistanceLeftToFinish = 0;
  float TotalScoreGained = 0;
};

// A reward part: value x multiplier in single precision, rounded half to even.
[[nodiscard]] float RewardPart(float value, float multiplier, int key);

}  // namespace race::contracts
