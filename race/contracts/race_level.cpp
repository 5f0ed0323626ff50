/*
 * Gives level points usable values where the rotation or finish position was left at zero.
 */
#include "race/contracts/race_level.h"

namespace race::contracts {

engine::Quaternion RacePoint::SafeRotation() const {
  const float lengthSq =
      rotation.w * rotation.w + rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z;
  // The negated test also sends a NaN length to identity, so Normalize never divides by it.
  if (!(lengthSq > 1e-12f)) return engine::Quat::Identity();
  return engine::Quat::Normalize(rotation);
}

engine::Vector3 RaceData::GetFinishPosition() const {
  // An exact compare: without checkpoints, an unset finish stays at the origin.
  const bool finishUnset = finishLineTransformData.position == engine::Vector3(0);
  if (finishUnset && !checkpoints.empty()) return checkpoints.back().position;
  return finishLineTransformData.position;
}

}  // namespace race::contracts
