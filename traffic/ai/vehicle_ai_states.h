#pragma once
#include "engine/physics/rigidbody.h"
#include <vector>

#include "foundation/fsm/base_state.h"
#include "traffic/ai/vehicle_sensor.h"
#include "traffic/ai/vehicle_ai_state.h"

namespace engine::physics {
class Rigidbody;
}
namespace core::vehicles {
class VehiclePathRuntimeData;
}

namespace traffic::ai {

class VehicleAIFSM;
class VehicleSensor;

// Base of the driving states: the typed machine, the car's speed and its two pedals.
class VehicleAIStateBase : public foundation::fsm::BaseState<VehicleAIState> {
 public:
  void OnTick() override {}
  [[nodiscard]] VehicleAIFSM* Machine() const { return _machine; }
  // The car's absolute speed, km/h.
  [[nodiscard]] float GetSpeed() const;

 protected:
  void OnInitState() override;
  void OnEnterState(const std::optional<VehicleAIState>&) override {}
  void OnExitState(const VehicleAIState&) override {}
  [[nodiscard]] bool OverSpeed() const;
  void Throttle(float x) const;
  void Brake(float x) const;
  [[nodiscard]] core::vehicles::VehiclePathRuntimeData* Path() const;
  [[nodiscard]] VehicleSensor* Sensor() const;
  [[nodiscard]] int FollowedLane() const;
  void SetFollowedLane(int lane) const;
  [[nodiscard]] int LaneCount() const;
  void GoTo(const VehicleAIState& state) const;

 private:
  VehicleAIFSM* _machine = nullptr;
};

class CheckSensorsState final : public VehicleAIStateBase {
 public:
  [[nodiscard]] VehicleAIState GetStateID() const override { return VehicleAIState::CheckSensors; }
  void OnTick() override;

 protected:
  void OnEnterState(const std::optional<VehicleAIState>& previous) override;
};

// Rides the line between the own lane and a neighbour for a moment.
class FollowStripState final : public VehicleAIStateBase {
 public:
  [[nodiscard]] VehicleAIState GetStateID() const override { return VehicleAIState::FollowStrip; }
  void OnTick() override;
  float minDuration = 2.0f;
  float lowerSideOffset = -2.1f;
  float upperSideOffset = 2.1f;

 protected:
  void OnEnterState(const std::optional<VehicleAIState>& previous) override;
  void OnExitState(const VehicleAIState& next) override;
};

class FollowLaneState final : public VehicleAIStateBase {
 public:
  [[nodiscard]] VehicleAIState GetStateID() const override { return VehicleAIState::FollowLane; }
  void OnTick() override;
  float maxFollowTime = 60.0f;

 protected:
  void OnEnterState(const std::optional<VehicleAIState>& previous) override;
  void OnExitState(const VehicleAIState& next) override;
};

// The lane choice: chosenLane -1 means none.
struct TargetLaneData {
  int chosenLane = -1;
  bool isSafestLane = false;
  float distance = 0;
  TargetLaneData() = default;
  explicit TargetLaneData(int lane) : chosenLane(lane) {}
  TargetLaneData(int lane, bool safest, float d) : chosenLane(lane), isSafestLane(safest), distance(d) {}
};

class SwitchLaneState final : public VehicleAIStateBase {
 public:
  [[nodiscard]] VehicleAIState GetStateID() const override { return VehicleAIState::SwitchLane; }
  void OnTick() override;
  static constexpr float MinObstacleDistance = 13.0f;
  // Lists the choice works in, kept by the state and sized up front for a wide road, so that a
  // lane change in the middle of a race allocates nothing.
  struct LaneLists {
    static constexpr std::size_t ReservedLanes = 16;
    LaneLists();
    // Room for a road of `lanes` lanes (allocates only past ReservedLanes).
    void Reserve(std::size_t lanes);
    std::vector<int> near, two, far;
    std::vector<LaneClearResult> results;
  };
  // The lane to move to; only lanes that run the race direction are considered.
  static TargetLaneData ChooseTargetLane(VehicleAIFSM& fsm, core::vehicles::VehiclePathRuntimeData& path,
                                         VehicleSensor& sensor, int currentTarget);
  static TargetLaneData ChooseTargetLane(VehicleAIFSM& fsm, core::vehicles::VehiclePathRuntimeData& path,
                                         VehicleSensor& sensor, int currentTarget, LaneLists& lists);
  float settleTime = 0.5f;
  int startLane = 0;

 protected:
  void OnEnterState(const std::optional<VehicleAIState>& previous) override;
  void OnExitState(const VehicleAIState& next) override;

 private:
  LaneLists _lists;
};

class AdaptiveBrakeState final : public VehicleAIStateBase {
 public:
  [[nodiscard]] VehicleAIState GetStateID() const override { return VehicleAIState::AdaptiveBrake; }
  void OnTick() override;
  // The brake level for a gap (m) and a closing speed (km/h); a negative answer leaves the
  // pedals released (coasting).
  [[nodiscard]] static float BrakeLevel(float gap, float closingSpeed);
  void SetBrake(float x) const;
  void BrakeForOverSpeed() const;
  void SetThrottleByDistance(float d) const;
  float maxDuration = 0.35f;
  engine::Ref<engine::physics::Rigidbody> targetBody;

 protected:
  void OnEnterState(const std::optional<VehicleAIState>& previous) override;
  void OnExitState(const VehicleAIState& next) override;

 private:
  bool _reportedPlayerAhead = false;
};

}  // namespace traffic::ai
