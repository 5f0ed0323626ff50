/*
 * Bends three-bone limbs towards a target with closed-form two-bone inverse kinematics.
 * Initialisation records the rest pose, bone lengths and bend normal; a solve then copies the
 * target's pose and the weights into the solver, adjusts the normal by limb kind and turns the
 * upper, lower and end bone in that order. Arms, legs and fingers differ mainly in how they pick
 * that normal. Solving starts from the bones' current pose, so at partial weights repeated solves
 * creep towards the target unless the default pose is restored in between.
 */
#include "vehicle/ik/limb_ik.h"

#include <cmath>

namespace vehicle::ik {

using engine::Quaternion;
using engine::Vector3;
namespace Quat = engine::Quat;
namespace Vec3 = engine::Vec3;

namespace {

constexpr float kZeroSqr = 1e-10f;

bool IsZero(const Vector3& v) { return Vec3::SqrMagnitude(v) < kZeroSqr; }

Vector3 NormalizedOrZero(const Vector3& v) {
  const float length = Vec3::Magnitude(v);
  return length > 1e-5f ? v / length : Vector3(0.0f);
}

bool NearlyZero(const Vector3& v, float tolerance) {
  return std::abs(v.x) <= tolerance && std::abs(v.y) <= tolerance && std::abs(v.z) <= tolerance;
}

}  // namespace

void TrigonometricJoint::Initialize(engine::Transform& bone, const Vector3& childPosition, const Vector3& bendNormal) {
  transform = &bone;
  const Quaternion look = Quat::LookRotation(childPosition - bone.Position(), bendNormal);
  // The bone's rest rotation as seen from the look rotation. GetRotation multiplies it back on, so
  // the rest direction gives back the rest rotation and the bone's own axis layout does not
  // matter.
  targetToLocalSpace = Quat::Inverse(look) * bone.Rotation();
  defaultLocalBendNormal = Quat::Inverse(bone.Rotation()) * bendNormal;
  StoreDefaultLocalState();
}

Quaternion TrigonometricJoint::GetRotation(const Vector3& direction, const Vector3& bendNormal) const {
  return Quat::LookRotation(direction, bendNormal) * targetToLocalSpace;
}

Vector3 TrigonometricJoint::GetBendNormalFromCurrentRotation() const {
  return transform->Rotation() * defaultLocalBendNormal;
}

void TrigonometricJoint::StoreDefaultLocalState() {
  defaultLocalPosition = transform->LocalPosition();
  defaultLocalRotation = transform->LocalRotation();
}

void TrigonometricJoint::RestoreDefaultLocalState() {
  transform->SetLocalPositionAndRotation(defaultLocalPosition, defaultLocalRotation);
}

void TrigonometricSolver::Initialize(engine::Transform& bone1, engine::Transform& bone2, engine::Transform& bone3,
                                     engine::Transform* rootTransform, engine::Transform* targetTransform) {
  ikPosition = bone3.Position();
  ikRotation = bone3.Rotation();
  root = rootTransform;
  target = targetTransform;
  joint1.Initialize(bone1, bone2.Position(), bendNormal);
  joint2.Initialize(bone2, bone3.Position(), bendNormal);
  joint3.Initialize(bone3, Vector3(0.0f), bendNormal);
  joint1.sqrMag = Vec3::SqrMagnitude(bone2.Position() - bone1.Position());
  joint2.sqrMag = Vec3::SqrMagnitude(bone3.Position() - bone2.Position());
}

void TrigonometricSolver::Solve() {
  if (ikPositionWeight > 0) {
    const float w = engine::Mathf::Clamp01(ikPositionWeight);
    _weightedIKPosition = Vec3::LerpUnclamped(joint3.transform->Position(), ikPosition, w);
    const Vector3 normal = Vec3::LerpUnclamped(joint1.GetBendNormalFromCurrentRotation(), bendNormal, w);
    const Vector3 bendDirection = GetBendDirection(_weightedIKPosition, normal);
    const Vector3 currentAim = joint2.transform->Position() - joint1.transform->Position();
    Vector3 aim = Vec3::LerpUnclamped(currentAim, bendDirection, w);
    // A zero direction, as when the target sits on the upper joint at full weight, cannot be
    // looked along, so the bone keeps its present aim.
    if (IsZero(aim)) aim = currentAim;
    joint1.transform->SetRotation(joint1.GetRotation(aim, normal));
    // Must follow the upper bone's turn, which moves this joint and its bend normal.
    joint2.transform->SetRotation(joint2.GetRotation(_weightedIKPosition - joint2.transform->Position(),
                                                     joint2.GetBendNormalFromCurrentRotation()));
  }
  if (ikRotationWeight > 0) {
    joint3.transform->SetRotation(Quat::Slerp(joint3.transform->Rotation(), ikRotation, ikRotationWeight));
  }
}

Vector3 TrigonometricSolver::GetBendDirection(const Vector3& ikPos, const Vector3& normal) const {
  const Vector3 direction = ikPos - joint1.transform->Position();
  if (IsZero(direction)) return Vector3(0.0f);
  const float sqrLength = Vec3::SqrMagnitude(direction);
  const float length = std::sqrt(sqrLength);
  // Law of cosines: x runs along the target direction, y square to it. Bones of 3 and 4 at
  // distance 5 give x = 1.8 and y = 2.4; at distance 8 the square of x exceeds 9, so y clamps to 0
  // and the limb points straight at the target.
  const float x = (sqrLength + joint1.sqrMag - joint2.sqrMag) * 0.5f / length;
  const float y = std::sqrt(std::max(joint1.sqrMag - x * x, 0.0f));
  const Vector3 up = Vec3::Cross(direction / length, normal);
  return Quat::LookRotation(direction, up) * Vector3(0.0f, y, x);
}

void LimbIK::Initialize() {
  if (!bone1 || !bone2 || !bone3) return;
  _initiated = false;
  _parent = bone1->Parent();
  _defaultRootRotation = root ? root->Rotation() : Quat::Identity();
  if (_parent != nullptr) _parentDefaultRotation = Quat::Inverse(_defaultRootRotation) * _parent->Rotation();
  _bone3DefaultRotation = bone3->Rotation();
  // Order matters: the arm and leg normals read the root rotation stored above, and the solver's
  // joints store this normal when they are initialised.
  _solver.bendNormal = GetInitialBendNormal();
  _solver.Initialize(*bone1, *bone2, *bone3, root.Get(), target.Get());
  _initiated = true;
}

void LimbIK::Solve() {
  if (!_initiated) return;
  _solver.ikPositionWeight = engine::Mathf::Clamp01(positionWeight);
  _solver.ikRotationWeight = engine::Mathf::Clamp01(rotationWeight);
  SolveWithBendNormal(_savedBendNormal);
}

void LimbIK::SolveWithBendNormal(Vector3& savedBendNormal) {
  if (target) {
    // Comes first because the default bend normal reads the solver's rotation. Without a target
    // the last values stay, at first the end bone's pose at initialisation.
    _solver.ikPosition = target->Position();
    _solver.ikRotation = target->Rotation();
  }
  const bool bend = _solver.ikPositionWeight > 0;
  if (bend) {
    savedBendNormal = _solver.bendNormal;
    _solver.bendNormal = GetModifiedBendNormal();
  }
  const bool maintain = maintainRotationWeight * _solver.ikPositionWeight > 0;
  if (maintain) {
    // Taken before the solver turns the bones. A rotation pinned by MaintainRotation is used for
    // one solve, then the bone's current one again.
    _bone3RotationBeforeSolve = _maintainRotationFor1Frame ? _maintainRotation : bone3->Rotation();
    _maintainRotationFor1Frame = false;
  }
  _solver.Solve();
  // The authored bend normal stays as it was: each solve modifies it afresh.
  if (bend) _solver.bendNormal = savedBendNormal;
  if (maintain) bone3->SetRotation(Quat::Slerp(bone3->Rotation(), _bone3RotationBeforeSolve, maintainRotationWeight));
}

void LimbIK::RemapReferences(const engine::ObjectMap& map) {
  map.Remap(root);
  map.Remap(target);
  map.Remap(bone1);
  map.Remap(bone2);
  map.Remap(bone3);
}

void LimbIK::RestoreDefaultPose() {
  if (!_initiated) return;
  _solver.joint1.RestoreDefaultLocalState();
  _solver.joint2.RestoreDefaultLocalState();
  _solver.joint3.RestoreDefaultLocalState();
}

void LimbIK::MaintainRotation() {
  if (!_initiated) return;
  _maintainRotation = bone3->Rotation();
  _maintainRotationFor1Frame = true;
}

Vector3 LimbIK::GetModifiedBendNormal() {
  const Quaternion turn = _solver.ikRotation * Quat::Inverse(_bone3DefaultRotation);
  return Quat::Slerp(Quat::Identity(), turn, bendModifyWeight) * _solver.bendNormal;
}

Vector3 LimbIK::GetInitialBendNormal() {
  const Vector3 b1 = bone1->Position(), b2 = bone2->Position(), b3 = bone3->Position();
  // Scaling lifts tiny bones over the length cutoff: two of 0.002 at right angles give 0.000004
  // unscaled, below 0.00001, but 0.04 here.
  const Vector3 normal = NormalizedOrZero(Vec3::Cross(100.0f * (b2 - b1), 100.0f * (b3 - b2)));
  return IsZero(normal) ? Vector3(1, 0, 0) : normal;
}

Vector3 LimbIK::InitialBendNormalWithFallback(const Vector3& fallback) const {
  const Vector3 b1 = bone1->Position(), b2 = bone2->Position(), b3 = bone3->Position();
  Vector3 normal = Vec3::Cross(10.0f * (b2 - b1), 10.0f * (b3 - b2));
  // For a straight chain the lower bone adds nothing to the cross product, so the fallback alone
  // sets the plane; if it too runs along the limb, the result is zero.
  if (NearlyZero(normal, 0.1f)) normal = Vec3::Cross(10.0f * (b2 - b1), 10.0f * (b2 - b3) + fallback);
  return NormalizedOrZero(normal);
}

Vector3 LimbIK::ParentFollowingBendNormal() const {
  if (_parent == nullptr) return _solver.bendNormal;
  // The stored root rotation cancels out, leaving the parent's world turn since initialisation:
  // identity at rest, and turning the whole character turns the normal along.
  const Quaternion turn =
      _parent->Rotation() * Quat::Inverse(_parentDefaultRotation) * Quat::Inverse(_defaultRootRotation);
  return Quat::Slerp(Quat::Identity(), turn, bendModifyWeight) * _solver.bendNormal;
}

Vector3 ArmIK::GetModifiedBendNormal() {
  if (!bendGoal || !target) return _solver.bendNormal;
  const Vector3 upper = bone1->Position();
  // Normal of the plane through the upper joint, the goal and the target, ordered so that the
  // elbow bends to the goal's side.
  const Vector3 towardsGoal = Vec3::Cross(bendGoal->Position() - upper, target->Position() - upper);
  return Vec3::Lerp(_solver.bendNormal, towardsGoal, bendModifyWeight);
}

// The middle joint bends away from the fallback: forward here puts a straight arm's elbow to the
// back, and the leg's backward one puts the knee to the front.
Vector3 ArmIK::GetInitialBendNormal() { return InitialBendNormalWithFallback(_defaultRootRotation * Vector3(0, 0, 1)); }

Vector3 LegIK::GetModifiedBendNormal() { return ParentFollowingBendNormal(); }

Vector3 LegIK::GetInitialBendNormal() {
  return InitialBendNormalWithFallback(_defaultRootRotation * Vector3(0, 0, -1));
}

void FingerIK::Solve() {
  if (!_initiated || totalWeight <= 0) return;
  _solver.ikPositionWeight = positionWeight * totalWeight;
  _solver.ikRotationWeight = rotationWeight * totalWeight;
  if (target) {
    _solver.ikPosition = target->Position();
    _solver.ikRotation = target->Rotation();
  }
  // The total weight counts twice: at 0.5 with both others at 1, the end segment turns by 0.25 of
  // the way before the chain bends.
  const float f = _solver.ikPositionWeight * _solver.ikRotationWeight;
  const Quaternion endRotation = _solver.ikRotation * _rotationOffset;
  bone3->SetRotation(f >= 1 ? endRotation : Quat::Lerp(bone3->Rotation(), endRotation, f));
  SolveWithBendNormal(_fingerSavedBendNormal);
}

Vector3 FingerIK::GetModifiedBendNormal() { return ParentFollowingBendNormal(); }

Vector3 FingerIK::GetInitialBendNormal() { return InitialBendNormalWithFallback(Vector3(0, -1, 0)); }

}  // namespace vehicle::ik
