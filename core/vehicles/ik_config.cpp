/*
 * Supplies the names, labels and lookups of the driver's pose targets, and the driver's rotation
 * with a fallback.
 */
#include "core/vehicles/ik_config.h"

#include "engine/core/log.h"

namespace core::vehicles {

const char* ToString(TargetRoot root) {
  switch (root) {
    case TargetRoot::Vehicle: return "Vehicle";
    case TargetRoot::SteeringWheel: return "SteeringWheel";
    case TargetRoot::LeftHand: return "LeftHand";
    case TargetRoot::RightHand: return "RightHand";
  }
  // Reached only by a value outside the enum, for example a number cast to it.
  return "";
}

const char* ToString(IKTargetType type) {
  switch (type) {
    case IKTargetType::None: return "None";
    case IKTargetType::SteeringLeft: return "SteeringLeft";
    case IKTargetType::SteeringRight: return "SteeringRight";
    case IKTargetType::HandShift: return "HandShift";
    case IKTargetType::LeftFootIdle: return "LeftFootIdle";
    case IKTargetType::RightFootIdle: return "RightFootIdle";
    case IKTargetType::GasFoot: return "GasFoot";
    case IKTargetType::BrakeFoot: return "BrakeFoot";
  }
  return "";
}

std::string FingerTarget::GetLabel() const {
  return std::string(ToString(targetRoot)) + " " + std::to_string(fingerIndex);
}

std::vector<FingerTarget> IKConfig::Fingers(TargetRoot root) {
  std::vector<FingerTarget> fingers;
  // Indices run from 0 to 4, so a left hand's labels go from "LeftHand 0" to "LeftHand 4".
  for (int i = 0; i < 5; ++i) fingers.emplace_back(root, i);
  return fingers;
}

const std::unordered_map<IKTargetType, LimbIKTarget*>& IKConfig::GetLimbTargets() {
  if (_limbTargets->empty()) {
    // The key is the target's stored type, not the member it sits in. If both steering hands
    // carried SteeringLeft, the right hand, later in the list, would win and six entries would
    // remain. A type changed after the first call is not seen until the table is cleared.
    for (LimbIKTarget* t :
         std::initializer_list<LimbIKTarget*>{&leftHandSteering, &rightHandSteering, &handShift, &leftFeetTarget,
                                              &rightFeetTarget, &brakeFootTarget, &gasFootTarget}) {
      (*_limbTargets)[t->targetType] = t;
    }
  }
  return *_limbTargets;
}

engine::Quaternion IKConfig::DriverRotation(const engine::Object* car) const {
  const engine::Quaternion& q = driverRotation;
  // An exact comparison is enough, since the unauthored default is exactly zero.
  if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 0.0f) {
    engine::Debug::LogError(engine::LogTag{"IKConfig"},
                            "driverRotation is not authored; the driver faces the car's forward", car);
    return engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  }
  // Authored values need not have unit length: (2, 0, 0, 0) comes out as (1, 0, 0, 0).
  return glm::normalize(q);
}

}  // namespace core::vehicles
