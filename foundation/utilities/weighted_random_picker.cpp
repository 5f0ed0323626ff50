#include "foundation/utilities/weighted_random_picker.h"

#include <random>

#include "engine/core/world.h"

namespace foundation::utilities {

float RandomRangeInclusive(float min, float max) {
  static std::mt19937 fallback{12345};
  std::mt19937& rng = engine::World::HasCurrent() ? engine::World::Current().Random() : fallback;
  // Dividing by the largest draw (not one past it) keeps both ends reachable.
  const double unit =
      static_cast<double>(rng() - std::mt19937::min()) / static_cast<double>(std::mt19937::max() - std::mt19937::min());
  return static_cast<float>(static_cast<double>(min) + unit * (static_cast<double>(max) - static_cast<double>(min)));
}

}  // namespace foundation::utilities
