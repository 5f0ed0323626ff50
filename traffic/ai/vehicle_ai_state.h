/*
 * Names the computer driver's states as constants that pair a number with a name, so states can
 * report themselves and ask for a change by value.
 */
#pragma once
#include "foundation/utilities/state_enum.h"

namespace traffic::ai {

// The computer driver's states, compared by value.
class VehicleAIState : public foundation::utilities::StateEnum {
 public:
  VehicleAIState() = default;
  // Implicit, so an EnhancedEnum converts wherever a driver state is expected.
  VehicleAIState(const foundation::utilities::EnhancedEnum& other) : StateEnum(other) {}  // NOLINT
  static const VehicleAIState CheckSensors, FollowStrip, FollowLane, SwitchLane, AdaptiveBrake;

 private:
  // Private, so outside code cannot make a state from a number and name.
  VehicleAIState(int value, const char* name) : StateEnum(value, name, "VehicleAIState") {}
};
inline const VehicleAIState VehicleAIState::CheckSensors{1, "CheckSensors"};
inline const VehicleAIState VehicleAIState::FollowStrip{2, "FollowStrip"};
inline const VehicleAIState VehicleAIState::FollowLane{3, "FollowLane"};
inline const VehicleAIState VehicleAIState::SwitchLane{4, "SwitchLane"};
inline const VehicleAIState VehicleAIState::AdaptiveBrake{5, "AdaptiveBrake"};

}  // namespace traffic::ai
