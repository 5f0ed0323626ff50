/*
 * Decides when each race type is over, who won and what it pays, on top of the shared base.
 * SetupTimer puts a mode in its starting state, IsFinished then moves the race on frame by frame,
 * and EvaluateResult judges what is left in Timer, Result and PlayerData. IsFinished is more than
 * a query: depending on the mode it ticks the timer, adds bonus time, updates ranks or knocks cars
 * out, so call it once per frame. RaceModeFactory picks the class from the race type.
 */
#include "race/modes/race_modes.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/text/format.h"

namespace race::modes {

using contracts::RaceOutcome;
using contracts::RacePropKind;
using contracts::RaceRewardData;

namespace {
RaceOutcome WinIf(bool won) { return won ? RaceOutcome::Win : RaceOutcome::Lose; }

// Decimal text of a whole-number reward part.
std::string Coins(float value) { return std::to_string(static_cast<long long>(value)); }

// Spawns one after another, passing each point's list index along. The points are held by
// reference across every await, so the mode that owns them must outlive the task.
engine::Task<> SpawnCheckpoints(contracts::IRacePropSpawner* props, const std::vector<contracts::RacePoint>& points) {
  if (!props || !props->HasProp(RacePropKind::Checkpoint)) co_return;
  for (std::size_t i = 0; i < points.size(); ++i)
    co_await props->SpawnProp(RacePropKind::Checkpoint, points[i], static_cast<int>(i));
}
}  // namespace

bool BeatTheClockRaceMode::IsFinished() {
  Timer.Tick();
  return PlayerData().HasCrossedFinishLine || Timer.IsTimeUp;
}

void BeatTheClockRaceMode::EvaluateResult() {
  // Crossing alone isn't enough: in a frame where the time has also run out, RemainingTime is zero
  // or less and the race is lost.
  Result.Outcome = WinIf(Result.RemainingTime > 0 && PlayerData().HasCrossedFinishLine);
}

bool CatchAndBreakRaceMode::IsFinished() {
  Timer.Tick();
  return Timer.IsTimeUp || PlayerData().HasCrossedFinishLine;
}

void CatchAndBreakRaceMode::EvaluateResult() {
  Result.Outcome = WinIf(PlayerData().HasCrossedFinishLine && Result.RemainingTime > 0 &&
                         Result.FinishSpeed >= RaceData().speedTrap);
}

engine::Task<> CatchAndBreakRaceMode::LoadRacePropsAsync(contracts::IRacePropSpawner* props) {
  // Replaces the base version instead of extending it, so this mode gets a speed trap at the
  // finish line's place and no finish line prop.
  if (!props || !props->HasProp(RacePropKind::SpeedTrap)) co_return;
  co_await props->SpawnProp(RacePropKind::SpeedTrap, RaceData().finishLineTransformData, 0);
}

void CheckpointChaseRaceMode::SetupTimer(const contracts::RaceLevelData& level) {
  StandardTimerSetup();
  // Keeps the level's own limit, because Timer.TimeLimit grows with each bonus. A limit of 30 goes
  // to 60, then 90, and not to 120.
  _bonusSeconds = level.raceData.timeLimit;
  _lastCheckpointCount = 0;
}

bool CheckpointChaseRaceMode::IsFinished() {
  Timer.Tick();
  const int count = PlayerData().PassedCheckpointCount;
  // Reacts to a change of the count and not to its size: going from 1 to 3 in one frame adds a
  // single bonus.
  if (count != _lastCheckpointCount) {
    Timer.TimeLimit += _bonusSeconds;
    _lastCheckpointCount = count;
  }
  // IsTimeUp still holds what Tick found before the bonus was added, so a checkpoint reached in
  // the time-up frame can't save the race.
  return count >= static_cast<int>(RaceData().checkpoints.size()) || Timer.IsTimeUp;
}

void CheckpointChaseRaceMode::EvaluateResult() { Result.Outcome = WinIf(!Timer.IsTimeUp); }

engine::Task<> CheckpointChaseRaceMode::LoadRacePropsAsync(contracts::IRacePropSpawner* props) {
  co_await SpawnCheckpoints(props, RaceData().checkpoints);
}

bool RiskItAllRaceMode::IsFinished() {
  Timer.Tick();
  if (PlayerData().HasCrossedFinishLine || Timer.IsTimeUp) return true;
  // Comes after the end check, so the last frame buys no time. The flag is read once per call,
  // however many cars were overtaken.
  if (PlayerData().HasNewOvertake) Timer.TimeLimit += RaceData().overtakeBonusSeconds;
  return false;
}

void RiskItAllRaceMode::EvaluateResult() {
  Result.Outcome = WinIf(Result.RemainingTime > 0 && PlayerData().HasCrossedFinishLine);
}

// Leaves the timer unstarted: the cooldown first runs when the speed drops below the minimum.
void PaceKeeperRaceMode::SetupTimer(const contracts::RaceLevelData& level) {
  _paceCooldown = level.raceData.paceCooldown;
  _minimumSpeed = level.raceData.minimumSpeedLimit;
}

bool PaceKeeperRaceMode::IsFinished() {
  Timer.Tick();
  const auto& data = PlayerData();
  if (data.CurrentSpeed < _minimumSpeed) {
    // Only the first slow frame after a fast one restarts the cooldown; restarting on each slow
    // frame would keep it from running out.
    if (_isAboveMinimum) {
      Timer.Restart(_paceCooldown);
      _isAboveMinimum = false;
    }
    return data.HasCrossedFinishLine || Timer.IsTimeUp;
  }
  // Above the minimum a timer that has run out is ignored, and the next drop starts a full
  // cooldown again.
  _isAboveMinimum = true;
  return data.HasCrossedFinishLine;
}

void PaceKeeperRaceMode::EvaluateResult() {
  Result.Outcome = WinIf(_isAboveMinimum || PlayerData().HasCrossedFinishLine);
}

void ClassicRaceMode::SetupTimer(const contracts::RaceLevelData& level) {
  StartOpponents();
  // This mode counts its own time and leaves Timer alone; EvaluateResult later puts the clock into
  // Result.Duration.
  _raceClock = 0;
  if (contracts::IRaceVehicle* player = Player())
    if (auto* dynamics = player->Dynamics()) dynamics->SetPlayComboClips(false);
  if (Trackers()) _ranking = std::make_unique<tracking::RaceRankingService>(*Trackers(), level.raceData);
}

bool ClassicRaceMode::IsFinished() {
  if (_ranking) _ranking->UpdatePositions();
  _raceClock += engine::Time::DeltaTime();
  return PlayerData().HasCrossedFinishLine;
}

void ClassicRaceMode::EvaluateResult() {
  if (_services.vehicles)
    for (contracts::IRaceVehicle* car : _services.vehicles->GetAllVehicles())
      if (car != Player() && car->HasAI()) car->StopAI();
  const bool first = PlayerData().PositionOrder == 1;
  Result.Outcome = WinIf(first);
  Result.RacerCount = Trackers() ? static_cast<int>(Trackers()->Count()) : 1;
  Result.Position = PlayerData().PositionOrder;
  // Written for a win as well: 1v1_lost:0 for first place, 1v1_lost:1 for any other.
  Result.FailReason = engine::text::Format("1v1_lost:{0}", first ? 0 : 1);
  Result.Duration = _raceClock;
}

RaceRewardData ClassicRaceMode::CreateReward(const contracts::RaceLevelContext& context) {
  RaceRewardData reward;
  const int key = RewardKey(context);
  if (const auto* economy = _services.economy) {
    reward.DistanceReward = contracts::RewardPart(Result.DistanceTravelled, economy->_distanceTraveledMultiplier, key);
    reward.HighSpeedReward =
        contracts::RewardPart(Result.LongestHighSpeedTime, economy->_secondsPassedInHighSpeedMultiplier, key);
  }
  reward.SuccessReward = SuccessReward(key);
  reward.Detail = "distance:" + Coins(reward.DistanceReward) + "_speed:" + Coins(reward.HighSpeedReward) +
                  "_success:" + Coins(reward.SuccessReward);
  return reward;
}

void KnockOutRaceMode::SetupTimer(const contracts::RaceLevelData& level) {
  _remaining.clear();
  if (_services.vehicles)
    for (contracts::IRaceVehicle* car : _services.vehicles->GetAllVehicles()) _remaining.push_back(car);
  StartOpponents();
  _total = static_cast<int>(level.raceData.checkpoints.size());
  _stage = 0;
  _lastAlone = nullptr;
  if (Trackers()) _ranking = std::make_unique<tracking::RaceRankingService>(*Trackers(), level.raceData);
}

bool KnockOutRaceMode::IsFinished() {
  if (_ranking) _ranking->UpdatePositions();
  const auto& player = PlayerData();
  // A field of one (a level without opponents) has nobody to knock out: it races the checkpoints.
  if (_remaining.size() > 1 && Trackers()) {
    int atStage = 0;
    contracts::IRaceVehicle* last = nullptr;
    for (contracts::IRaceVehicle* car : _remaining) {
      const tracking::RaceVehicleTracker* tracker = Trackers()->Find(car);
      if (tracker && tracker->TrackData().PassedCheckpointCount == _stage) {
        ++atStage;
        last = car;
      }
    }
    _lastAlone = last;
    // Knocks out a car only when it is the single one left at the stage count. With stage 0 and
    // counts 1, 1, 1, 0 the fourth car leaves the field and the stage becomes 1.
    if (atStage == 1) {
      _stage += 1;
      std::erase(_remaining, last);
      // A knocked-out opponent loses its automatic input as well as its AI; the player's car keeps
      // its input.
      if (last != Player()) {
        last->SetAutoInput(false);
        if (last->HasAI()) last->StopAI();
      }
    }
  }
  return player.PassedCheckpointCount >= _total || (_lastAlone != nullptr && _lastAlone == Player());
}

void KnockOutRaceMode::EvaluateResult() {
  const bool out = _lastAlone != nullptr && _lastAlone == Player();
  Result.Outcome = WinIf(!out && PlayerData().PassedCheckpointCount >= static_cast<int>(RaceData().checkpoints.size()));
  Result.RacerCount = Trackers() ? static_cast<int>(Trackers()->Count()) : 1;
  Result.Position = PlayerData().PositionOrder;
}

engine::Task<> KnockOutRaceMode::LoadRacePropsAsync(contracts::IRacePropSpawner* props) {
  co_await SpawnCheckpoints(props, RaceData().checkpoints);
}

bool TimeScoreRaceMode::IsFinished() {
  Timer.Tick();
  if (PlayerData().HasCrossedFinishLine) {
    // Plays on each call that finds the line crossed, so asking again after the race is over
    // repeats the sound.
    PlaySfx("sfx_finishLineCross");
    return true;
  }
  return Timer.IsTimeUp;
}

void TimeScoreRaceMode::EvaluateResult() {
  const auto& data = PlayerData();
  const bool timeFailed = Timer.IsTimeUp && !data.HasCrossedFinishLine;
  // The win needs a score above the target, so a score equal to it fails the score target too.
  const bool scoreFailed = !(data.TotalScoreGained > RaceData().minScoreTarget);
  Result.Outcome = WinIf(data.HasCrossedFinishLine && !Timer.IsTimeUp && !scoreFailed);
  Result.FailReason =
      engine::text::Format("time_target:{0}, score_target:{1}", timeFailed ? 1 : 0, scoreFailed ? 1 : 0);
}

// The four measured parts are a result times its economy multiplier times the reward key, rounded
// half to even by RewardPart: 5 overtakes x 0.5 x key 1 = 2.5 pays 2. The success part is looked
// up by key and not multiplied.
RaceRewardData TimeScoreRaceMode::CreateReward(const contracts::RaceLevelContext& context) {
  RaceRewardData reward;
  const int key = RewardKey(context);
  if (const auto* economy = _services.economy) {
    reward.OvertakeReward = contracts::RewardPart(Result.OvertakeCount, economy->_totalOvertakesMultiplier, key);
    reward.DistanceReward = contracts::RewardPart(Result.DistanceTravelled, economy->_distanceTraveledMultiplier, key);
    reward.ComboReward = contracts::RewardPart(Result.MaxCombo, economy->_maxOvertakeComboMultiplier, key);
    reward.HighSpeedReward =
        contracts::RewardPart(Result.LongestHighSpeedTime, economy->_secondsPassedInHighSpeedMultiplier, key);
  }
  reward.SuccessReward = SuccessReward(key);
  reward.Detail = "distance:" + Coins(reward.DistanceReward) + "_speed:" + Coins(reward.HighSpeedReward) +
                  "_overtake:" + Coins(reward.OvertakeReward) + "_combo:" + Coins(reward.ComboReward) +
                  "_success:" + Coins(reward.SuccessReward);
  return reward;
}

std::unique_ptr<RaceModeBase> RaceModeFactory::Create(contracts::RaceType type) const {
  using contracts::RaceType;
  switch (type) {
    case RaceType::None:
    case RaceType::FreeDrive: return std::make_unique<FreeDriveRaceMode>();
    case RaceType::BeatTheClock: return std::make_unique<BeatTheClockRaceMode>();
    case RaceType::CatchAndBreak: return std::make_unique<CatchAndBreakRaceMode>();
    case RaceType::CheckpointChase: return std::make_unique<CheckpointChaseRaceMode>();
    case RaceType::RiskItAll: return std::make_unique<RiskItAllRaceMode>();
    case RaceType::PaceKeeper: return std::make_unique<PaceKeeperRaceMode>(true);
    case RaceType::ClassicRace: return std::make_unique<ClassicRaceMode>();
    case RaceType::KnockOut: return std::make_unique<KnockOutRaceMode>();
    case RaceType::TimeScore: return std::make_unique<TimeScoreRaceMode>();
  }
  // Reached by a number cast to RaceType that matches no case; callers must test for null before
  // use.
  return nullptr;
}

}  // namespace race::modes
