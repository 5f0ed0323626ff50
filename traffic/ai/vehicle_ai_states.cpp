/*
 * Drives a computer car through a small state machine, whose states reach the car, path and sensor
 * through null-tolerant helpers in the base. CheckSensors is the hub: a clear way ahead leads to
 * FollowLane, a blocked one to SwitchLane, which picks a lane or falls back to AdaptiveBrake.
 * AdaptiveBrake returns to the hub after a short spell or hands over to FollowStrip, which returns
 * there too. The path's current lane and the machine's targetLane are shared by the states, and
 * SwitchLane sets both together when a change starts. Exit handlers release the pedals their state
 * pressed.
 */
#include "traffic/ai/vehicle_ai_states.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/vehicles/vehicle_path_runtime_data.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "foundation/utilities/weighted_random_picker.h"
#include "traffic/ai/vehicle_ai_fsm.h"
#include "traffic/ai/vehicle_ai_host.h"
#include "traffic/ai/vehicle_sensor.h"
#include "traffic/roads/lane_direction.h"

namespace traffic::ai {

using S = VehicleAIState;

namespace {
// A uniform pick of one index of the list.
int PickOne(const std::vector<int>& lanes) {
  // The list must not be empty. The draw includes its upper end, so the index is clamped: with 3
  // lanes, 2.7 gives index 2, and exactly 3.0 gives 3, cut back to 2.
  const float r = foundation::utilities::RandomRangeInclusive(0.0f, static_cast<float>(lanes.size()));
  const auto i = std::min(static_cast<std::size_t>(r), lanes.size() - 1);
  return lanes[i];
}
}  // namespace

// ---- base

void VehicleAIStateBase::OnInitState() { _machine = dynamic_cast<VehicleAIFSM*>(FSM()); }

float VehicleAIStateBase::GetSpeed() const {
  auto* car = _machine ? _machine->Vehicle() : nullptr;
  return car ? car->Speed() : 0.0f;
}
bool VehicleAIStateBase::OverSpeed() const { return _machine && _machine->IsOverSpeed(GetSpeed()); }
void VehicleAIStateBase::Throttle(float x) const {
  if (auto* car = _machine ? _machine->Vehicle() : nullptr) car->Input().SetThrottle(x);
}
void VehicleAIStateBase::Brake(float x) const {
  if (auto* car = _machine ? _machine->Vehicle() : nullptr) car->Input().SetBrake(x);
}
core::vehicles::VehiclePathRuntimeData* VehicleAIStateBase::Path() const {
  return _machine ? _machine->PathData() : nullptr;
}
VehicleSensor* VehicleAIStateBase::Sensor() const { return _machine ? _machine->Sensor() : nullptr; }
// The lane stored in the path, which can differ from the machine's targetLane; 0 when there is no
// path.
int VehicleAIStateBase::FollowedLane() const {
  auto* path = Path();
  return path ? path->CurrentLane() : 0;
}
void VehicleAIStateBase::SetFollowedLane(int lane) const {
  if (auto* path = Path()) path->SetCurrentLane(lane);
}
int VehicleAIStateBase::LaneCount() const {
  auto* path = Path();
  return path && path->RoadData() ? static_cast<int>(path->RoadData()->lanes.size()) : 0;
}
// Asking for a change does not leave the calling method: statements after GoTo still run, so
// callers that must stop there return explicitly.
void VehicleAIStateBase::GoTo(const VehicleAIState& state) const {
  if (_machine) _machine->ChangeState(state);
}

// ---- CheckSensors

void CheckSensorsState::OnEnterState(const std::optional<VehicleAIState>&) {
  if (OverSpeed()) GoTo(S::AdaptiveBrake);
}

void CheckSensorsState::OnTick() {
  auto* car = Machine() ? Machine()->Vehicle() : nullptr;
  auto* sensor = Sensor();
  // Makes no decision while AutoSetInput() is true; the state simply waits for a later tick.
  if (!car || !sensor || car->Input().AutoSetInput()) return;
  if (sensor->CheckForward().isClear) GoTo(S::FollowLane);
  else GoTo(S::SwitchLane);
}

// ---- FollowLane

void FollowLaneState::OnEnterState(const std::optional<VehicleAIState>&) {
  if (OverSpeed()) GoTo(S::AdaptiveBrake);
}

void FollowLaneState::OnTick() {
  auto* sensor = Sensor();
  if (!sensor) return;
  Throttle(1);
  const LaneClearResult r = sensor->CheckForward();
  // A clear lane is also left when the player is in it or after maxFollowTime, so the car does not
  // sit in one lane for ever.
  if (!r.isClear || r.occupiedByPlayer || ElapsedTime() > maxFollowTime) GoTo(S::SwitchLane);
  // Written on every tick, so a lane set on the path by other code is replaced by targetLane while
  // this state runs.
  SetFollowedLane(Machine()->targetLane);
  if (OverSpeed()) GoTo(S::AdaptiveBrake);
}

void FollowLaneState::OnExitState(const VehicleAIState&) { Throttle(0); }

// ---- SwitchLane

SwitchLaneState::LaneLists::LaneLists() { Reserve(ReservedLanes); }

// Each list can hold every lane of the road, so all get the full size. Reserving never shrinks a
// vector, so a narrower road later costs nothing.
void SwitchLaneState::LaneLists::Reserve(std::size_t lanes) {
  for (auto* list : {&near, &two, &far}) list->reserve(lanes);
  results.reserve(lanes);
}

TargetLaneData SwitchLaneState::ChooseTargetLane(VehicleAIFSM& fsm, core::vehicles::VehiclePathRuntimeData& path,
                                                 VehicleSensor& sensor, int currentTarget) {
  LaneLists lists;
  return ChooseTargetLane(fsm, path, sensor, currentTarget, lists);
}

// Sorts the clear lanes by how far they are from the current one and prefers the closest group.
// Blocked lanes compete only for the longest gap, used when no clear lane is taken. Fills
// lists.results by lane index, which OnEnterState reads afterwards.
TargetLaneData SwitchLaneState::ChooseTargetLane(VehicleAIFSM& fsm, core::vehicles::VehiclePathRuntimeData& path,
                                                 VehicleSensor& sensor, int currentTarget, LaneLists& lists) {
  // More than 30 m behind the player no lane is offered, which sends SwitchLane on to
  // AdaptiveBrake.
  if (fsm.IsBehindPlayer() && fsm.DistanceBehindPlayer() > 30.0f) return TargetLaneData(-1);
  const int c = path.CurrentLane();
  const int n = path.RoadData() ? static_cast<int>(path.RoadData()->lanes.size()) : 0;
  lists.Reserve(static_cast<std::size_t>(std::max(n, 0)));
  auto& [near, two, far, results] = lists;
  near.clear();
  two.clear();
  far.clear();
  results.assign(static_cast<std::size_t>(std::max(n, 0)), LaneClearResult{});
  float bestDistance = 0, targetDistance = 0;
  int bestLane = -1;
  for (int k = 0; k < n; ++k) {
    // An oncoming lane is never a choice; like a lane out of reach its result stays empty.
    if (!fsm.RunsRaceDirection(k) || !path.IsLaneWithinReach(k)) continue;
    const LaneClearResult r = sensor.CheckLane(LaneClearArgs(k));
    results[k] = r;
    // From lane 2, lanes 1, 2 and 3 count as near, lanes 0 and 4 as two away, and lane 5 as far.
    const int away = std::abs(k - c);
    if (r.isClear) {
      (away <= 1 ? near : away == 2 ? two : far).push_back(k);
      continue;
    }
    // Stays 0 when the target lane is clear or was skipped, so the final comparison then has no
    // gap to beat but the minimum.
    if (k == currentTarget) targetDistance = r.hit.distance;
    // The current lane can win as a clear lane but not as the longest gap, since moving to it
    // would change nothing.
    if (k == c) continue;
    if (away >= 2 && !sensor.IsLaneChangePathClear(k)) continue;
    if (r.hit.distance > MinObstacleDistance && r.hit.distance > bestDistance) {
      bestDistance = r.hit.distance;
      bestLane = k;
    }
  }
  // A single near lane is taken even with the player in it. With several, the lowest index without
  // the player wins, and only if the player is in all of them is one drawn at random.
  if (near.size() == 1) return TargetLaneData(near.front());
  if (near.size() > 1) {
    for (int k : near)
      if (!results[k].occupiedByPlayer) return TargetLaneData(k);
    return TargetLaneData(PickOne(near));
  }
  const std::vector<int>& list = !two.empty() ? two : far;
  if (!list.empty()) {
    // Drawn once: if the way across to that lane is blocked, the choice falls through to the
    // longest gap instead of drawing again.
    const int drawn = PickOne(list);
    if (sensor.IsLaneChangePathClear(drawn)) return TargetLaneData(drawn);
  }
  // The gain must exceed 7 m, so a slightly longer gap does not cause a change. With 20 m free in
  // the target lane, 26 m is refused and 28 m accepted.
  if (bestDistance > MinObstacleDistance && bestDistance > targetDistance + 7.0f)
    return TargetLaneData(bestLane, true, bestDistance);
  return TargetLaneData(-1);
}

void SwitchLaneState::OnEnterState(const std::optional<VehicleAIState>&) {
  auto* path = Path();
  auto* sensor = Sensor();
  if (!path || !sensor) {
    GoTo(S::AdaptiveBrake);
    return;
  }
  // Recorded before the followed lane is overwritten, because OnTick compares against it to notice
  // a lane set from elsewhere.
  startLane = FollowedLane();
  const TargetLaneData t = ChooseTargetLane(*Machine(), *path, *sensor, Machine()->targetLane, _lists);
  if (t.chosenLane == -1) {
    GoTo(S::AdaptiveBrake);
    return;
  }
  // The choice has just checked that lane with the same arguments, in the same frame and with
  // nothing moved since: its answer stands for the check again.
  const LaneClearResult r = static_cast<std::size_t>(t.chosenLane) < _lists.results.size()
                                ? _lists.results[static_cast<std::size_t>(t.chosenLane)]
                                : sensor->CheckLane(LaneClearArgs(t.chosenLane));
  if (t.chosenLane == startLane && r.isClear) {
    GoTo(S::CheckSensors);
    return;
  }
  Machine()->targetLane = t.chosenLane;
  SetFollowedLane(t.chosenLane);
  Throttle(1);
  // A jump of two or more lanes above the sensor's speed scale starts with braking instead of full
  // throttle.
  if (GetSpeed() > sensor->SpeedScale() && std::abs(t.chosenLane - startLane) >= 2) {
    Throttle(0);
    Brake(0.7f);
  }
  // Held off for the length of the change; OnExitState switches it back on.
  if (auto* stabilizer = Machine()->SteeringStabilizer()) stabilizer->SetAllowAggressiveSteering(false);
  if (Machine()->IsBehindPlayer())
    if (auto* host = Machine()->AIBehaviour()) host->SetRotationFrozen(false);
}

void SwitchLaneState::OnTick() {
  auto* sensor = Sensor();
  if (!sensor || !Path()) return;
  const int target = Machine()->targetLane;
  // Compared before the followed lane is put back: another part of the game moving it while
  // the change runs abandons the change.
  const int followed = FollowedLane();
  if (followed != startLane && followed != target) {
    engine::Debug::LogError("Force switch lane while already switching lane");
    GoTo(S::CheckSensors);
    return;
  }
  SetFollowedLane(target);
  const LaneClearResult r = sensor->CheckLane(LaneClearArgs(target));
  // Blocks at 5 m or less are passed over here, including sphere hits, which report distance 0.
  // Above 100 km/h a gap of 30 m brakes fully, 40 m brakes half, and 50 m only cuts the throttle.
  if (!r.isClear && r.hit.distance > 5.0f) {
    Throttle(0);
    if (GetSpeed() > 100.0f) {
      if (r.hit.distance < 35.0f) Brake(1);
      else if (r.hit.distance < 45.0f) Brake(0.5f);
    }
  }
  if (ElapsedTime() > settleTime) {
    GoTo(S::CheckSensors);
    return;
  }
  // Comes last, so below 100 km/h it overrides the throttle cut above and the car completes the
  // change under power.
  if (GetSpeed() < 100.0f) {
    Brake(0);
    Throttle(1);
  }
}

void SwitchLaneState::OnExitState(const VehicleAIState&) {
  Brake(0);
  Throttle(0);
  if (auto* stabilizer = Machine() ? Machine()->SteeringStabilizer() : nullptr)
    stabilizer->SetAllowAggressiveSteering(true);
}

// ---- AdaptiveBrake

void AdaptiveBrakeState::SetBrake(float x) const {
  if (x > 0 && Machine() && Machine()->IsBehindPlayer()) return;
  Brake(x);
}
void AdaptiveBrakeState::BrakeForOverSpeed() const { SetBrake(GetSpeed() < 5.0f ? 0.0f : 1.0f); }
void AdaptiveBrakeState::SetThrottleByDistance(float d) const { Throttle(d > 25.0f ? 0.5f : 0.0f); }

// Picks a row by gap and a column by closing speed. A gap of 20 m closing at 25 km/h gives row 2,
// column 2, so 0.8; at 15 km/h it gives 0.5.
float AdaptiveBrakeState::BrakeLevel(float d, float delta) {
  // Columns: delta > 40, 30 < delta <= 40, 20 < delta <= 30, 10 < delta <= 20, delta <= 10.
  const int column = delta > 40 ? 0 : delta > 30 ? 1 : delta > 20 ? 2 : delta > 10 ? 3 : 4;
  static constexpr float table[6][5] = {
      {1, 0.5f, 0.2f, -1, -1},    // d > 45
      {1, 0.8f, 0.5f, -1, -1},    // 30 < d <= 45
      {1, 0.8f, 0.8f, 0.5f, -1},  // 15 < d <= 30
      {1, -1, -1, -1, -1},        // 12 < d <= 15
      {1, 1, 0.5f, 0.5f, 0.5f},   // 10 <= d <= 12
      {1, 1, 1, 1, 1},            // d < 10
  };
  // Upper bounds belong to the nearer row: exactly 30 m reads row 2. Exactly 10 m still reads row
  // 4, and only less than that reaches full braking throughout.
  const int row = d > 45 ? 0 : d > 30 ? 1 : d > 15 ? 2 : d > 12 ? 3 : d >= 10 ? 4 : 5;
  return table[row][column];
}

void AdaptiveBrakeState::OnEnterState(const std::optional<VehicleAIState>&) {
  // Cleared first, since the early returns below would otherwise leave the body of an earlier
  // spell for OnTick to follow.
  targetBody.Reset();
  _reportedPlayerAhead = false;
  if (OverSpeed()) {
    BrakeForOverSpeed();
    return;
  }
  auto* sensor = Sensor();
  if (!sensor) return;
  const LaneClearResult r = sensor->CheckForward(LaneClearArgs(FollowedLane(), 10.0f));
  if (r.isClear) {
    GoTo(S::CheckSensors);
    return;
  }
  if (ValueOr(Machine()->AIData().canFollowStrip, false)) {
    GoTo(S::FollowStrip);
    return;
  }
  // The body hit is remembered so that OnTick can measure distance and speed against it without
  // repeating the sensor check.
  if (r.hit.rigidbody) targetBody = r.hit.rigidbody;
  else if (r.hit.collider) targetBody = r.hit.collider->AttachedRigidbody();
  SetBrake(0);
  SetThrottleByDistance(r.hit.distance);
}

void AdaptiveBrakeState::OnTick() {
  // Tested first, so no branch below can hold the state longer than maxDuration before the hub
  // decides again.
  if (ElapsedTime() > maxDuration) {
    GoTo(S::CheckSensors);
    return;
  }
  if (OverSpeed()) {
    BrakeForOverSpeed();
    return;
  }
  engine::physics::Rigidbody* body = targetBody.Get();
  // Happens when the state was entered over speed, or when the block came without an object. With
  // nothing to measure against, it brakes fully.
  if (!body) {
    SetBrake(1);
    Throttle(0);
    return;
  }
  const int playerLayer = engine::Layers::NameToLayer("PlayerVehicle");
  if (body->GetGameObject() && body->GetGameObject()->Layer() == playerLayer) {
    Throttle(1);
    SetBrake(0);
    // Said once per braking spell, not every frame: it is the expected case of a driver
    // closing up on the player.
    if (!_reportedPlayerAhead) engine::Debug::Log("Player detected in front. Accelerating.");
    _reportedPlayerAhead = true;
    // As said: the distance rules below would brake for a player standing ahead.
    return;
  }
  auto* car = Machine()->Vehicle();
  if (!car || !car->GetRigidbody()) return;
  // Measured between body positions, not bumpers, so it is longer than the free gap.
  const float d = glm::length(car->GetRigidbody()->Position() - body->Position());
  SetThrottleByDistance(d);
  const float speed = GetSpeed();
  const float range = Sensor() ? Sensor()->GetSensorRange() : 0.0f;
  // The faster the car, the earlier it reacts. With a range of 60 m it reacts below 30 m at any
  // speed, below 36 m above 120 km/h and below 60 m above 200 km/h.
  if (!((speed > 200 && d < range) || (speed > 120 && d < 0.6f * range) || d < 0.5f * range)) return;
  const float v = glm::length(body->Velocity()) * engine::vehiclekit::VehicleController::kKmhPerMetrePerSecond;
  SetBrake(0);
  Throttle(0);
  if (speed > v) {
    // Both pedals were just released, so a negative level needs no action and the car coasts.
    const float level = BrakeLevel(d, speed - v);
    if (level > 0) SetBrake(level);
    return;
  }
  // Reached only when the car is no faster than the body ahead. Behind something nearly standing
  // it holds the brake; behind a faster one it accelerates, and at equal speed it coasts.
  if (v < 5.0f) SetBrake(1);
  else if (speed < v) Throttle(1);
}

void AdaptiveBrakeState::OnExitState(const VehicleAIState&) {
  Throttle(0);
  SetBrake(0);
}

// ---- FollowStrip

void FollowStripState::OnEnterState(const std::optional<VehicleAIState>&) {
  minDuration = foundation::utilities::RandomRangeInclusive(0.8f, 1.6f);
  auto* path = Path();
  // Also guards the clamps and the lanes[0] read below, which need at least one lane.
  if (!path || !path->RoadData() || path->RoadData()->lanes.empty()) return;
  if (FollowedLane() != Machine()->targetLane) {
    engine::Debug::LogWarning("FollowStrip - target lane is not the same as current lane");
    Machine()->targetLane = FollowedLane();
  }
  const int c = FollowedLane();
  const int n = LaneCount();
  // Mirrors the offset when lane 0 does not run Forward: a lower-side offset of -2.1 then becomes
  // 2.1.
  const float sign = path->RoadData()->lanes[0].direction == traffic::roads::LaneDirection::Forward ? 1.0f : -1.0f;
  // At the road's edge the clamp gives back the current lane, which the test against c then
  // rejects: from lane 0, lower is 0 and not usable.
  const int lower = std::clamp(c - 1, 0, n - 1);
  const int upper = std::clamp(c + 1, 0, n - 1);
  const bool lowerUsable = lower != c && Machine()->RunsRaceDirection(lower) && path->IsLaneWithinReach(lower);
  const bool upperUsable = upper != c && Machine()->RunsRaceDirection(upper) && path->IsLaneWithinReach(upper);
  // The lower neighbour wins when both are usable; with neither, the car stays on its lane line.
  const float offset = lowerUsable ? lowerSideOffset : upperUsable ? upperSideOffset : 0.0f;
  path->waypointOffset = sign * offset;
  Throttle(GetSpeed() < 150.0f ? 1.0f : 0.5f);
}

void FollowStripState::OnTick() {
  auto* sensor = Sensor();
  // The time test comes first, so the costly lane queries do not run before minDuration has
  // passed.
  if (ElapsedTime() > minDuration && sensor && sensor->HasAnyClearLane()) GoTo(S::CheckSensors);
}

void FollowStripState::OnExitState(const VehicleAIState&) {
  // The offset lives in the path, not in this state, so it would shift the car in later states if
  // left set.
  if (auto* path = Path()) path->waypointOffset = 0;
  Throttle(0);
  Brake(0);
}

}  // namespace traffic::ai
