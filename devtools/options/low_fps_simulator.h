#pragma once
#include <random>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/type_name.h"

namespace devtools::options {

// Makes the frame rate jump about, to see how the game copes with a slow phone. While enabled
// and simulating, every frame sets the target frame rate to a new draw from lowFPSValues.
class LowFpsSimulator final : public engine::Component {
 public:
  template <class V>
  void VisitFields(V& v) {
    v("simulateLowFPS", simulateLowFPS);
    v("lowFPSValues.x", lowFPSValues.first);
    v("lowFPSValues.y", lowFPSValues.second);
  }

  // A rate from min (inclusive) to max (exclusive). When min is not below max the range is
  // empty and min stands: both ends are edited freely on the options page.
  [[nodiscard]] static int DrawRate(int min, int max, std::mt19937& random);

  bool simulateLowFPS = false;
  std::pair<int, int> lowFPSValues{20, 40};

 protected:
  void Update() override;
};

}  // namespace devtools::options

ENGINE_TYPE_NAME(devtools::options::LowFpsSimulator, "DevTools.Options.LowFpsSimulator");
