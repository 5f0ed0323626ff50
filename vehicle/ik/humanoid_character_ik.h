#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_name.h"
#include "vehicle/ik/limb_ik.h"

namespace vehicle::ik {

// Runs the limbs of one character: each physics step puts them back in their bind pose, and
// the frame after it solves them once, after every update has moved the targets. A frame with
// no physics step before it keeps the last solve.
class HumanoidCharacterIK final : public engine::Component {
 public:
  ENGINE_CLONEABLE(HumanoidCharacterIK)
  HumanoidCharacterIK() = default;
  // A copy's limbs point at the copy's bones once remapped, and start afresh.
  HumanoidCharacterIK(const HumanoidCharacterIK& other);

  ArmIK leftArmIK;
  ArmIK rightArmIK;
  LegIK leftLeftIK;  // the left leg
  LegIK rightLegIK;
  std::vector<FingerIK> leftFingers;
  std::vector<FingerIK> rightFingers;
  // Fingers solved with the limbs every frame; otherwise posed once at start.
  bool updateFingers = false;

  template <class V>
  void VisitFields(V& v) {
    v("leftArmIK", leftArmIK);
    v("rightArmIK", rightArmIK);
    v("leftLeftIK", leftLeftIK);
    v("rightLegIK", rightLegIK);
    v("leftFingers", leftFingers);
    v("rightFingers", rightFingers);
    v("updateFingers", updateFingers);
  }
  void RemapReferences(const engine::ObjectMap& map) override;

  // The limbs solved every frame, in order (arms, legs, then the updated fingers).
  [[nodiscard]] const std::vector<LimbIK*>& Limbs() const { return _limbs; }

 protected:
  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  std::vector<LimbIK*> _limbs;
  bool _hadFixedStep = false;
};

}  // namespace vehicle::ik

ENGINE_TYPE_NAME(vehicle::ik::HumanoidCharacterIK, "Vehicle.IK.HumanoidCharacterIK");
