/*
 * Collects a character's limbs at start, puts them back to rest on physics steps and solves them
 * in the late update that follows.
 */
#include "vehicle/ik/humanoid_character_ik.h"

namespace vehicle::ik {

// The limb list is left empty because its pointers lead into the source object; Start fills it
// again.
HumanoidCharacterIK::HumanoidCharacterIK(const HumanoidCharacterIK& other)
    : engine::Component(other),
      leftArmIK(other.leftArmIK),
      rightArmIK(other.rightArmIK),
      leftLeftIK(other.leftLeftIK),
      rightLegIK(other.rightLegIK),
      leftFingers(other.leftFingers),
      rightFingers(other.rightFingers),
      updateFingers(other.updateFingers) {}

void HumanoidCharacterIK::RemapReferences(const engine::ObjectMap& map) {
  leftArmIK.RemapReferences(map);
  rightArmIK.RemapReferences(map);
  leftLeftIK.RemapReferences(map);
  rightLegIK.RemapReferences(map);
  for (auto& finger : leftFingers) finger.RemapReferences(map);
  for (auto& finger : rightFingers) finger.RemapReferences(map);
}

void HumanoidCharacterIK::Start() {
  // These are addresses of members and vector elements, so the finger lists must not grow or
  // shrink after this.
  _limbs = {&leftArmIK, &rightArmIK, &leftLeftIK, &rightLegIK};
  if (updateFingers) {
    for (auto& finger : leftFingers) _limbs.push_back(&finger);
    for (auto& finger : rightFingers) _limbs.push_back(&finger);
  } else {
    // Left out of the list, these fingers are not reset or solved again here.
    for (auto* fingers : {&leftFingers, &rightFingers}) {
      for (auto& finger : *fingers) {
        finger.Initialize();
        finger.Solve();
      }
    }
  }
  for (LimbIK* limb : _limbs) limb->Initialize();
}

void HumanoidCharacterIK::FixedUpdate() {
  _hadFixedStep = true;
  for (LimbIK* limb : _limbs) limb->RestoreDefaultPose();
}

void HumanoidCharacterIK::LateUpdate() {
  if (!_hadFixedStep) return;
  _hadFixedStep = false;
  for (LimbIK* limb : _limbs) limb->Solve();
}

}  // namespace vehicle::ik
