#pragma once
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace foundation::utilities {

// True when no axis differs by more than the allowed difference.
[[nodiscard]] inline bool Approximately(const engine::Vector3& a, const engine::Vector3& b, float allowedDifference) {
  float largest = std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)});
  return largest <= allowedDifference;
}

}  // namespace foundation::utilities
