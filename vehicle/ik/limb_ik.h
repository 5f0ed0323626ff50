#pragma once
#include "engine/core/component.h"
#include "engine/core/remap_fields.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace vehicle::ik {

// One bone of a two-bone chain: what it needs to turn an aim direction into its own rotation.
struct TrigonometricJoint {
  engine::Transform* transform = nullptr;
  float sqrMag = 0;  // squared distance to the next bone (upper and lower bone only)
  engine::Vector3 defaultLocalPosition{0.0f};
  engine::Quaternion defaultLocalRotation{1, 0, 0, 0};
  engine::Quaternion targetToLocalSpace{1, 0, 0, 0};
  engine::Vector3 defaultLocalBendNormal{0.0f};

  void Initialize(engine::Transform& bone, const engine::Vector3& childPosition, const engine::Vector3& bendNormal);
  // The bone's rotation that aims it along direction, bending about bendNormal.
  [[nodiscard]] engine::Quaternion GetRotation(const engine::Vector3& direction,
                                               const engine::Vector3& bendNormal) const;
  [[nodiscard]] engine::Vector3 GetBendNormalFromCurrentRotation() const;
  void StoreDefaultLocalState();
  void RestoreDefaultLocalState();
};

// Two-bone inverse kinematics by the law of cosines.
class TrigonometricSolver {
 public:
  engine::Transform* root = nullptr;
  engine::Transform* target = nullptr;
  TrigonometricJoint joint1, joint2, joint3;
  engine::Vector3 bendNormal{1, 0, 0};
  engine::Vector3 ikPosition{0.0f};
  engine::Quaternion ikRotation{1, 0, 0, 0};
  float ikPositionWeight = 1;
  float ikRotationWeight = 1;

  void Initialize(engine::Transform& bone1, engine::Transform& bone2, engine::Transform& bone3,
                  engine::Transform* rootTransform, engine::Transform* targetTransform);
  void Solve();
  // From the upper joint to where the middle joint must go to put the end at ikPos; zero when
  // ikPos sits on the upper joint.
  [[nodiscard]] engine::Vector3 GetBendDirection(const engine::Vector3& ikPos, const engine::Vector3& normal) const;

 private:
  engine::Vector3 _weightedIKPosition{0.0f};
};

// A limb of three bones (upper, lower, end) that reaches for its target.
class LimbIK {
 public:
  virtual ~LimbIK() = default;

  engine::Ref<engine::Transform> root, target, bone1, bone2, bone3;
  float positionWeight = 1;
  float rotationWeight = 1;
  float maintainRotationWeight = 0;
  float bendModifyWeight = 1;

  // Does nothing until all three bones are set.
  virtual void Initialize();
  virtual void Solve();
  // Puts the three bones back to their pose at initialisation.
  virtual void RestoreDefaultPose();
  // Holds the end bone's current rotation for the next solve.
  void MaintainRotation();

  [[nodiscard]] bool Initiated() const { return _initiated; }
  [[nodiscard]] const TrigonometricSolver& Solver() const { return _solver; }

  // For a copied character: the transforms of the copy.
  virtual void RemapReferences(const engine::ObjectMap& map);

  template <class V>
  void VisitFields(V& v) {
    v("root", root);
    v("target", target);
    v("bone1", bone1);
    v("bone2", bone2);
    v("bone3", bone3);
    v("positionWeight", positionWeight);
    v("rotationWeight", rotationWeight);
    v("maintainRotationWeight", maintainRotationWeight);
    v("bendModifyWeight", bendModifyWeight);
  }

 protected:
  [[nodiscard]] virtual engine::Vector3 GetModifiedBendNormal();
  [[nodiscard]] virtual engine::Vector3 GetInitialBendNormal();
  // The initial normal of arms, legs and fingers: the bones' plane, or with a straight chain
  // the plane that also holds fallback.
  [[nodiscard]] engine::Vector3 InitialBendNormalWithFallback(const engine::Vector3& fallback) const;
  // The normal turned with the chain's parent relative to the character root.
  [[nodiscard]] engine::Vector3 ParentFollowingBendNormal() const;
  // Steps 4 to 8 of a solve: bend normal, held rotation, the solver itself.
  void SolveWithBendNormal(engine::Vector3& savedBendNormal);

  engine::Transform* _parent = nullptr;
  bool _initiated = false;
  TrigonometricSolver _solver;
  engine::Quaternion _defaultRootRotation{1, 0, 0, 0};
  engine::Quaternion _parentDefaultRotation{1, 0, 0, 0};
  engine::Quaternion _bone3DefaultRotation{1, 0, 0, 0};
  engine::Quaternion _bone3RotationBeforeSolve{1, 0, 0, 0};
  engine::Quaternion _maintainRotation{1, 0, 0, 0};
  bool _maintainRotationFor1Frame = false;
  engine::Vector3 _savedBendNormal{0.0f};
};

// An arm; its elbow points towards bendGoal.
class ArmIK : public LimbIK {
 public:
  engine::Ref<engine::Transform> bendGoal;

  ENGINE_REMAP_VISITED_FIELDS(LimbIK)

  template <class V>
  void VisitFields(V& v) {
    LimbIK::VisitFields(v);
    v("bendGoal", bendGoal);
  }

 protected:
  engine::Vector3 GetModifiedBendNormal() override;
  engine::Vector3 GetInitialBendNormal() override;
};

class LegIK : public LimbIK {
 protected:
  engine::Vector3 GetModifiedBendNormal() override;
  engine::Vector3 GetInitialBendNormal() override;
};

// A finger of three segments; the end segment takes the target's rotation first.
class FingerIK : public LimbIK {
 public:
  float totalWeight = 1;

  void Solve() override;

  template <class V>
  void VisitFields(V& v) {
    LimbIK::VisitFields(v);
    v("totalWeight", totalWeight);
  }

 protected:
  engine::Vector3 GetModifiedBendNormal() override;
  engine::Vector3 GetInitialBendNormal() override;

 private:
  // Composed on the target's rotation for the end segment. The identity: the solver's own end
  // rotation blend aims at the plain target rotation, and an offset would fight it.
  engine::Quaternion _rotationOffset{1, 0, 0, 0};
  engine::Vector3 _fingerSavedBendNormal{0.0f};
};

}  // namespace vehicle::ik
