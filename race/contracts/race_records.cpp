/*
 * Runs the race clock and turns race figures into coins. Tick publishes the remaining time until
 * the limit is reached, while the two grants pay from the same total, each guarded by its own
 * flag.
 */
#include "race/contracts/race_records.h"

#include <cfenv>
#include <cmath>

#include "engine/core/time.h"
#include "race/contracts/race_events.h"
#include "race/contracts/race_services.h"

namespace race::contracts {

void RaceTimerData::Restart(float timeLimit) {
  // AccumulatedTime is left alone, so it keeps adding up across restarts.
  TimeLimit = timeLimit;
  StartTime = engine::Time::GetTime();
  IsTimeUp = false;
}

void RaceTimerData::Tick() {
  if (IsTimeUp) return;
  ElapsedTime = engine::Time::GetTime() - StartTime;
  AccumulatedTime += engine::Time::DeltaTime();
  // Sent before IsTimeUp is set, so the last value can be below zero: limit 60, elapsed 60.5 gives
  // -0.5.
  RaceEvents::OnRemainingTimeChanged.Invoke(TimeLimit - ElapsedTime);
  if (ElapsedTime >= TimeLimit) IsTimeUp = true;
}

float RaceRewardData::GetTotal() const {
  float total = OvertakeReward;
  total += HighSpeedReward;
  total += ComboReward;
  total += DistanceReward;
  total += SuccessReward;
  return total;
}

void RaceRewardData::Grant(IRaceRecords& records) {
  if (IsGranted) return;
  records.AddCoins(static_cast<int>(std::trunc(GetTotal())));
  IsGranted = true;
}

void RaceRewardData::GrantBonus(IRaceRecords& records) {
  if (IsBonusGranted) return;
  // Pays only the extra share: a total of 100 with multiplier 3 adds 200 here, beside the 100 from
  // Grant.
  records.AddCoins(static_cast<int>(std::trunc(GetTotal() * (BonusMultiplier - 1.0f))));
  IsBonusGranted = true;
}

float RewardPart(float value, float multiplier, int key) {
  const float product = value * multiplier * static_cast<float>(key);
  // Halves go to the even neighbour whatever rounding mode the process was left in.
  const double d = static_cast<double>(product);
  const double floor = std::floor(d);
  const double frac = d - floor;
  double rounded;
  // 2.5 becomes 2 and 3.5 becomes 4.
  if (frac > 0.5) rounded = floor + 1;
  else if (frac < 0.5) rounded = floor;
  else rounded = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1;
  return static_cast<float>(rounded);
}

}  // namespace race::contracts
