/*
 * Chooses a race's finish point, falling back to the last checkpoint when the finish line was not
 * placed.
 */
#include "core/level/level_data.h"

#include <cmath>

namespace core::level {

engine::Vector3 LevelRaceData::GetFinishPosition() const {
  if (checkpoints.empty()) return finishLineTransformData.position;
  const engine::Vector3& p = finishLineTransformData.position;
  // All three axes must be near zero: (0, 0, 0.5) counts as placed, (0.005, 0, 0) does not.
  const bool unset = std::fabs(p.x) <= 0.01f && std::fabs(p.y) <= 0.01f && std::fabs(p.z) <= 0.01f;
  return unset ? checkpoints.back().position : p;
}

}  // namespace core::level
