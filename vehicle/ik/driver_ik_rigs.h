#pragma once
#include <vector>

#include "core/vehicles/ik_config.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "vehicle/ik/limb_ik.h"

namespace vehicle::ik {

// What the rigs read of the car in one frame.
struct DriverCarReadings {
  const engine::Transform* car = nullptr;
  float verticalInput = 0;  // throttle minus brake
  bool isShifting = false;  // the gearbox is changing gear
  float deltaTime = 0;
};

// Moves some of the driver's IK targets towards the car's pose targets, once a frame.
class IDriverIKRig {
 public:
  virtual ~IDriverIKRig() = default;
  virtual void Update(core::vehicles::IKConfig& config, const DriverCarReadings& car) = 0;
};

// current + (target - current) * E(rate), E the tween library's curve.
[[nodiscard]] engine::Vector3 EasedStep(const engine::Vector3& current, const engine::Vector3& target, float rate,
                                        engine::tween::Ease ease);
// The named curve; an unknown name is logged once and taken as linear.
[[nodiscard]] engine::tween::Ease EaseByName(const std::string& name);

// Feet on the gas or the brake pedal by the vertical input, else on their idle spots.
class FeetIKRig final : public IDriverIKRig {
 public:
  FeetIKRig(engine::Transform* rightLegTarget, engine::Transform* leftLegTarget,
            const core::vehicles::IKConfig& config);
  void Update(core::vehicles::IKConfig& config, const DriverCarReadings& car) override;

  // The feet cover this many times the frame time of the remaining way each frame.
  static constexpr float kFollowRate = 8.0f;

 private:
  engine::Transform* _rightLegTarget;
  engine::Transform* _leftLegTarget;
  core::vehicles::FootIKTarget _rightIdle;
  core::vehicles::FootIKTarget _leftIdle;
};

// Both hands on the wheel; the shift hand goes to the gear lever while the gearbox shifts and
// comes back after it.
class ArmsIKRig final : public IDriverIKRig {
 public:
  ArmsIKRig(const core::vehicles::IKConfig& config, ArmIK& leftArm, ArmIK& rightArm, engine::Transform* steeringWheel);
  void Update(core::vehicles::IKConfig& config, const DriverCarReadings& car) override;

  [[nodiscard]] bool IsShifting() const { return _isShifting; }
  [[nodiscard]] bool IsReturning() const { return _isReturning; }
  // The wheel's angle in (-180, 180]: positive turns the wheel's top to the right.
  [[nodiscard]] float SteeringAngle() const;

 private:
  void RememberShiftArmHint(const core::vehicles::IKConfig& config, float angle);
  void MoveShiftHandToShifter(const core::vehicles::IKConfig& config, const DriverCarReadings& car);
  void ReturnShiftHand(const core::vehicles::IKConfig& config, const DriverCarReadings& car);
  void PlaceOnSteeringTarget(engine::Transform* ikTarget, const core::vehicles::HandIKTarget& target) const;
  void PlaceElbowHint(engine::Transform* bendGoal, const engine::Vector3& hint, float angle,
                      const engine::Vector2& range) const;

  ArmIK& _shiftArm;
  ArmIK& _otherArm;
  [[nodiscard]] const core::vehicles::HandIKTarget& ShiftSteeringTarget(const core::vehicles::IKConfig& c) const {
    return _shiftOnRight ? c.rightHandSteering : c.leftHandSteering;
  }
  [[nodiscard]] const core::vehicles::HandIKTarget& OtherSteeringTarget(const core::vehicles::IKConfig& c) const {
    return _shiftOnRight ? c.leftHandSteering : c.rightHandSteering;
  }

  bool _shiftOnRight;
  engine::Transform* _steeringWheel;
  engine::tween::Ease _shiftEase;
  engine::tween::Ease _returnEase;
  bool _isShifting = false;
  float _shiftTimer = 0, _maxShiftTime = 0;
  bool _isReturning = false;
  float _returnTimer = 0, _maxReturnTime = 0;
  float _shiftArmSign = 1, _otherArmSign = -1;
  engine::Vector3 _lastShiftArmHint{0.0f};
};

// Places the finger targets on their finger roots (fingers and targets pair by list index).
class FingerIKGroup final : public IDriverIKRig {
 public:
  FingerIKGroup(std::vector<FingerIK>& leftFingers, std::vector<FingerIK>& rightFingers)
      : _leftFingers(leftFingers), _rightFingers(rightFingers) {}
  void Update(core::vehicles::IKConfig& config, const DriverCarReadings& car) override;

 private:
  static void PlaceFingerTargets(std::vector<FingerIK>& fingers,
                                 const std::vector<core::vehicles::FingerTarget>& targets);
  std::vector<FingerIK>& _leftFingers;
  std::vector<FingerIK>& _rightFingers;
};

}  // namespace vehicle::ik
