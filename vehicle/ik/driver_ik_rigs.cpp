/*
 * Turns the car's pose targets into world poses for the driver's IK target transforms, which the
 * limb solvers then reach for. Pedals, idle spots and the lever are given in car space, the
 * steering grips in wheel space and the fingers in the space of their own roots. Feet close in by
 * frame time, while the shift hand passes through steering, shifting and returning. The rigs keep
 * plain pointers and references to transforms, arms and finger lists, so those must outlive them.
 */
#include "vehicle/ik/driver_ik_rigs.h"

#include "engine/core/log.h"

namespace vehicle::ik {

using core::vehicles::FootIKTarget;
using core::vehicles::HandIKTarget;
using core::vehicles::IKConfig;
using core::vehicles::TargetSide;
using engine::Quaternion;
using engine::Vector3;
namespace Quat = engine::Quat;
namespace Mathf = engine::Mathf;

Vector3 EasedStep(const Vector3& current, const Vector3& target, float rate, engine::tween::Ease ease) {
  return current + (target - current) * engine::tween::Evaluate(ease, rate);
}

engine::tween::Ease EaseByName(const std::string& name) {
  if (auto ease = engine::tween::EaseFromName(name)) return *ease;
  engine::Debug::LogError(engine::LogTag{"DriverCharacter"},
                          "Unknown ease '" + name + "': the driver's hand moves linearly.");
  return engine::tween::Ease::Linear;
}

// The idle spots are copied here, so later changes to them in the config do not reach this rig;
// the pedal targets are read afresh in Update.
FeetIKRig::FeetIKRig(engine::Transform* rightLegTarget, engine::Transform* leftLegTarget, const IKConfig& config)
    : _rightLegTarget(rightLegTarget),
      _leftLegTarget(leftLegTarget),
      _rightIdle(config.rightFeetTarget),
      _leftIdle(config.leftFeetTarget) {}

void FeetIKRig::Update(IKConfig& config, const DriverCarReadings& car) {
  if (car.car == nullptr) return;
  const auto choose = [&](TargetSide side, const FootIKTarget& idle) -> const FootIKTarget& {
    // Both feet take the same test with their own side: at input 0.5 with gas on the right, the
    // right foot gets the gas target and the left its idle spot.
    if (config.gasFootTarget.isTargetEnabled && car.verticalInput > 0 && config.gasFoot == side) {
      return config.gasFootTarget;
    }
    if (config.brakeFootTarget.isTargetEnabled && car.verticalInput < 0 && config.brakeFoot == side) {
      return config.brakeFootTarget;
    }
    return idle;
  };
  // At 1/60 s this is about 0.13; from 0.125 s upwards the clamp holds it at 1, so a long frame
  // lands on the target instead of overshooting.
  const float t = Mathf::Clamp01(kFollowRate * car.deltaTime);
  const auto follow = [&](engine::Transform* legTarget, const FootIKTarget& target) {
    if (legTarget == nullptr) return;
    legTarget->SetPositionAndRotation(
        engine::Vec3::Lerp(legTarget->Position(), car.car->TransformPoint(target.position), t),
        Quat::Lerp(legTarget->Rotation(), car.car->Rotation() * target.rotation, t));
  };
  follow(_rightLegTarget, choose(TargetSide::Right, _rightIdle));
  follow(_leftLegTarget, choose(TargetSide::Left, _leftIdle));
}

// The shift hand's side is read once: it fixes which arm the references name and which steering
// target goes with it for the rig's lifetime.
ArmsIKRig::ArmsIKRig(const IKConfig& config, ArmIK& leftArm, ArmIK& rightArm, engine::Transform* steeringWheel)
    : _shiftArm(config.shiftHand == TargetSide::Right ? rightArm : leftArm),
      _otherArm(config.shiftHand == TargetSide::Right ? leftArm : rightArm),
      _shiftOnRight(config.shiftHand == TargetSide::Right),
      _steeringWheel(steeringWheel),
      _shiftEase(EaseByName(config.shiftHandEase)),
      _returnEase(EaseByName(config.returnShiftEase)) {
  // The arms see the wheel angle with opposite signs, so one elbow range serves both as a mirror:
  // with range -30 to 90 and the wheel at 60, the left arm gets 60 and is inside, the right gets
  // -60 and is outside.
  _shiftArmSign = _shiftOnRight ? -1.0f : 1.0f;
  _otherArmSign = -_shiftArmSign;
}

float ArmsIKRig::SteeringAngle() const {
  if (_steeringWheel == nullptr) return 0;
  // A local z of 240 gives 120 here, and a z of 90 gives 270, which the next step turns into -90.
  float angle = Mathf::Repeat(-_steeringWheel->LocalEulerAngles().z, 360.0f);
  if (angle > 180.0f) angle -= 360.0f;
  return angle;
}

void ArmsIKRig::Update(IKConfig& config, const DriverCarReadings& car) {
  if (_steeringWheel == nullptr || car.car == nullptr) return;
  // The car's flag starts the gesture; after that the running timer keeps it going, even if the
  // gearbox has already finished.
  _isShifting = (!_isShifting && car.isShifting) || _shiftTimer > 0;
  const float angle = SteeringAngle();
  RememberShiftArmHint(config, angle * _shiftArmSign);

  // Shifting is tested before returning, so a new shift takes over a hand still on its way back.
  if (_isShifting && config.handShift.isTargetEnabled) {
    _maxShiftTime = config.maxShiftHandDuration;
    MoveShiftHandToShifter(config, car);
  } else if (_isReturning) {
    _maxReturnTime = config.handReturningShiftDuration;
    ReturnShiftHand(config, car);
  } else {
    const HandIKTarget& target = ShiftSteeringTarget(config);
    PlaceOnSteeringTarget(_shiftArm.target.Get(), target);
    PlaceElbowHint(_shiftArm.bendGoal.Get(), target.hintPosition, angle * _shiftArmSign, config.elbowAngleRange);
  }

  const HandIKTarget& other = OtherSteeringTarget(config);
  PlaceOnSteeringTarget(_otherArm.target.Get(), other);
  PlaceElbowHint(_otherArm.bendGoal.Get(), other.hintPosition, angle * _otherArmSign, config.elbowAngleRange);
}

void ArmsIKRig::RememberShiftArmHint(const IKConfig& config, float angle) {
  if (angle >= config.elbowAngleRange.x && angle <= config.elbowAngleRange.y) {
    _lastShiftArmHint = _steeringWheel->TransformPoint(ShiftSteeringTarget(config).hintPosition);
  }
}

void ArmsIKRig::MoveShiftHandToShifter(const IKConfig& config, const DriverCarReadings& car) {
  _shiftTimer += car.deltaTime;
  // Counted before the move, so the frame that ends the shift still steps towards the lever. With
  // 0.5 s and frames of 0.125 s the fifth call reaches 0.625 and ends it; the timer must go back
  // to 0, since Update takes any positive value as still shifting.
  if (_shiftTimer > _maxShiftTime) {
    _shiftTimer = 0;
    _isShifting = false;
    _isReturning = true;
  }
  const float rate = config.shiftHandChangeRate;
  if (engine::Transform* target = _shiftArm.target.Get()) {
    target->SetPositionAndRotation(
        EasedStep(target->Position(), car.car->TransformPoint(config.handShift.position), rate, _shiftEase),
        Quat::Lerp(target->Rotation(), car.car->Rotation() * config.handShift.rotation, Mathf::Clamp01(rate)));
  }
  if (engine::Transform* goal = _shiftArm.bendGoal.Get()) {
    goal->SetPosition(
        EasedStep(goal->Position(), car.car->TransformPoint(config.handShift.hintPosition), rate, _shiftEase));
  }
}

void ArmsIKRig::ReturnShiftHand(const IKConfig& config, const DriverCarReadings& car) {
  _returnTimer += car.deltaTime;
  if (_returnTimer > _maxReturnTime) {
    _returnTimer = 0;
    _isReturning = false;
  }
  const float rate = config.returnShiftRate;
  const HandIKTarget& steering = ShiftSteeringTarget(config);
  if (engine::Transform* target = _shiftArm.target.Get()) {
    target->SetPositionAndRotation(
        EasedStep(target->Position(), _steeringWheel->TransformPoint(steering.position), rate, _returnEase),
        Quat::Lerp(target->Rotation(), _steeringWheel->Rotation() * steering.rotation, Mathf::Clamp01(rate)));
  }
  if (engine::Transform* goal = _shiftArm.bendGoal.Get()) {
    goal->SetPosition(EasedStep(goal->Position(), _lastShiftArmHint, rate, _returnEase));
  }
}

void ArmsIKRig::PlaceOnSteeringTarget(engine::Transform* ikTarget, const HandIKTarget& target) const {
  if (ikTarget == nullptr) return;
  ikTarget->SetPositionAndRotation(_steeringWheel->TransformPoint(target.position),
                                   _steeringWheel->Rotation() * target.rotation);
}

void ArmsIKRig::PlaceElbowHint(engine::Transform* bendGoal, const Vector3& hint, float angle,
                               const engine::Vector2& range) const {
  // Both bounds count as inside; outside them the hint keeps its last world position.
  if (bendGoal == nullptr || angle < range.x || angle > range.y) return;
  bendGoal->SetPosition(_steeringWheel->TransformPoint(hint));
}

void FingerIKGroup::Update(IKConfig& config, const DriverCarReadings&) {
  PlaceFingerTargets(_rightFingers, config.rightFingerTargets);
  PlaceFingerTargets(_leftFingers, config.leftFingerTargets);
}

void FingerIKGroup::PlaceFingerTargets(std::vector<FingerIK>& fingers,
                                       const std::vector<core::vehicles::FingerTarget>& targets) {
  // A car may list more finger targets than the figure has fingers: the extra ones are left out.
  const std::size_t count = std::min(fingers.size(), targets.size());
  for (std::size_t i = 0; i < count; ++i) {
    engine::Transform* root = fingers[i].root.Get();
    engine::Transform* target = fingers[i].target.Get();
    // Skipping keeps the index pairing for the fingers after this one.
    if (root == nullptr || target == nullptr) continue;
    target->SetPositionAndRotation(root->TransformPoint(targets[i].position), root->Rotation() * targets[i].rotation);
  }
}

}  // namespace vehicle::ik
