#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/not_copied.h"
#include "engine/core/object.h"

namespace core::vehicles {

enum class TargetSide : std::int32_t { Left = 0, Right = 1 };
enum class TargetRoot : std::int32_t { Vehicle = 0, SteeringWheel = 1, LeftHand = 2, RightHand = 3 };
enum class IKTargetType : std::int32_t {
  None = 0,
  SteeringLeft = 1,
  SteeringRight = 2,
  HandShift = 3,
  LeftFootIdle = 4,
  RightFootIdle = 5,
  GasFoot = 6,
  BrakeFoot = 7
};
enum class IKLimbType : std::int32_t { None = 0, LeftHand = 1, RightHand = 2, LeftFoot = 3, RightFoot = 4 };

[[nodiscard]] const char* ToString(TargetRoot root);
[[nodiscard]] const char* ToString(IKTargetType type);

// A pose target of the driver figure, relative to its root.
struct IKTarget {
  TargetRoot targetRoot = TargetRoot::Vehicle;
  engine::Vector3 position{0.0f};
  engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool isSelected = false;  // for editing tools

  IKTarget() = default;
  explicit IKTarget(TargetRoot root) : targetRoot(root) {}
  virtual ~IKTarget() = default;
  IKTarget(const IKTarget&) = default;
  IKTarget& operator=(const IKTarget&) = default;

  // The label shown by the editing tools; empty for a plain target.
  [[nodiscard]] virtual std::string GetLabel() const { return {}; }

  template <class V>
  void VisitFields(V& v) {
    v("targetRoot", targetRoot);
    v("position", position);
    v("rotation", rotation);
    v("isSelected", isSelected);
  }
};

// A hand or foot target, labelled by its target type.
struct LimbIKTarget : IKTarget {
  bool isDisplayed = false;  // for editing tools
  IKTargetType targetType = IKTargetType::None;
  IKLimbType targetGoal = IKLimbType::None;

  LimbIKTarget() = default;
  LimbIKTarget(IKTargetType type, TargetRoot initialRoot) : IKTarget(initialRoot), targetType(type) {}

  void ToggleDisplayed() { isDisplayed = !isDisplayed; }
  [[nodiscard]] bool IsDisplayed() const { return isDisplayed; }
  [[nodiscard]] std::string GetLabel() const override { return ToString(targetType); }

  template <class V>
  void VisitFields(V& v) {
    IKTarget::VisitFields(v);
    v("isDisplayed", isDisplayed);
    v("targetType", targetType);
    v("targetGoal", targetGoal);
  }
};

struct HandIKTarget : LimbIKTarget {
  engine::Vector3 hintPosition{0.0f};  // elbow hint, relative to the steering wheel
  bool isTargetEnabled = true;
  bool isHintSelected = false;

  HandIKTarget() = default;
  HandIKTarget(IKTargetType type, TargetRoot root) : LimbIKTarget(type, root) {}

  void ToggleHintSelected() { isHintSelected = !isHintSelected; }
  // The steering grips always hold the wheel.
  [[nodiscard]] bool CanBeDisabled() const {
    return targetType != IKTargetType::SteeringLeft && targetType != IKTargetType::SteeringRight;
  }

  template <class V>
  void VisitFields(V& v) {
    LimbIKTarget::VisitFields(v);
    v("hintPosition", hintPosition);
    v("isTargetEnabled", isTargetEnabled);
    v("isHintSelected", isHintSelected);
  }
};

struct FootIKTarget : LimbIKTarget {
  bool isTargetEnabled = false;

  FootIKTarget() = default;
  FootIKTarget(IKTargetType type, TargetRoot root) : LimbIKTarget(type, root) {}

  // The idle feet are always placed.
  [[nodiscard]] bool CanBeDisabled() const {
    return targetType != IKTargetType::LeftFootIdle && targetType != IKTargetType::RightFootIdle;
  }

  template <class V>
  void VisitFields(V& v) {
    LimbIKTarget::VisitFields(v);
    v("isTargetEnabled", isTargetEnabled);
  }
};

struct FingerTarget : IKTarget {
  int fingerIndex = 0;

  FingerTarget() = default;
  FingerTarget(TargetRoot root, int index) : IKTarget(root), fingerIndex(index) {}

  // "{root} {index}", for example "LeftHand 2".
  [[nodiscard]] std::string GetLabel() const override;

  template <class V>
  void VisitFields(V& v) {
    IKTarget::VisitFields(v);
    v("fingerIndex", fingerIndex);
  }
};

// Where the driver figure sits in a car and where its hands and feet go.
class IKConfig {
 public:
  engine::Vector3 driverPosition{0.0f};
  // All zero until authored; read it through DriverRotation().
  engine::Quaternion driverRotation{0.0f, 0.0f, 0.0f, 0.0f};
  TargetSide shiftHand = TargetSide::Left;
  TargetSide clutchFoot = TargetSide::Left;
  TargetSide gasFoot = TargetSide::Left;
  TargetSide brakeFoot = TargetSide::Left;
  float maxShiftHandDuration = 0.7f;  // seconds
  float shiftHandChangeRate = 0.1f;
  std::string shiftHandEase = "Linear";  // a standard easing curve of the tween library, by name
  float handReturningShiftDuration = 0.7f;
  float returnShiftRate = 0.0f;
  std::string returnShiftEase = "Linear";
  engine::Vector2 elbowAngleRange{0.0f};  // minimum, maximum degrees
  HandIKTarget rightHandSteering{IKTargetType::SteeringRight, TargetRoot::SteeringWheel};
  HandIKTarget leftHandSteering{IKTargetType::SteeringLeft, TargetRoot::SteeringWheel};
  HandIKTarget handShift{IKTargetType::HandShift, TargetRoot::Vehicle};
  FootIKTarget rightFeetTarget{IKTargetType::RightFootIdle, TargetRoot::Vehicle};
  FootIKTarget leftFeetTarget{IKTargetType::LeftFootIdle, TargetRoot::Vehicle};
  FootIKTarget brakeFootTarget{IKTargetType::BrakeFoot, TargetRoot::Vehicle};
  FootIKTarget gasFootTarget{IKTargetType::GasFoot, TargetRoot::Vehicle};
  std::vector<FingerTarget> leftFingerTargets = Fingers(TargetRoot::LeftHand);
  std::vector<FingerTarget> rightFingerTargets = Fingers(TargetRoot::RightHand);

  // The seven limb targets by target type, built on first use.
  const std::unordered_map<IKTargetType, LimbIKTarget*>& GetLimbTargets();
  // The authored driver rotation; identity, with an error, while it is still all zero.
  [[nodiscard]] engine::Quaternion DriverRotation(const engine::Object* car = nullptr) const;

  template <class V>
  void VisitFields(V& v) {
    v("driverPosition", driverPosition);
    v("driverRotation", driverRotation);
    v("shiftHand", shiftHand);
    v("clutchFoot", clutchFoot);
    v("gasFoot", gasFoot);
    v("brakeFoot", brakeFoot);
    v("maxShiftHandDuration", maxShiftHandDuration);
    v("shiftHandChangeRate", shiftHandChangeRate);
    v("shiftHandEase", shiftHandEase);
    v("handReturningShiftDuration", handReturningShiftDuration);
    v("returnShiftRate", returnShiftRate);
    v("returnShiftEase", returnShiftEase);
    v("elbowAngleRange", elbowAngleRange);
    v("rightHandSteering", rightHandSteering);
    v("leftHandSteering", leftHandSteering);
    v("handShift", handShift);
    v("rightFeetTarget", rightFeetTarget);
    v("leftFeetTarget", leftFeetTarget);
    v("brakeFootTarget", brakeFootTarget);
    v("gasFootTarget", gasFootTarget);
    v("leftFingerTargets", leftFingerTargets);
    v("rightFingerTargets", rightFingerTargets);
  }
  void OnAfterDeserialize() { _limbTargets->clear(); }

 private:
  static std::vector<FingerTarget> Fingers(TargetRoot root);
  // Points into this record's own targets, so a copy builds its own on first use.
  engine::NotCopied<std::unordered_map<IKTargetType, LimbIKTarget*>> _limbTargets;
};

}  // namespace core::vehicles
