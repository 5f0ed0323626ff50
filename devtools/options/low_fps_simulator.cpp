/*
 * Sets the application's target frame rate on each update, to a random draw while simulating and
 * to 1000 otherwise.
 */
#include "devtools/options/low_fps_simulator.h"

#include "engine/core/application.h"
#include "engine/core/world.h"

namespace devtools::options {

int LowFpsSimulator::DrawRate(int min, int max, std::mt19937& random) {
  if (min >= max) return min;
  // The distribution includes both its ends, so max - 1 keeps max out: 20 and 40 give 20 to 39.
  return std::uniform_int_distribution<int>(min, max - 1)(random);
}

void LowFpsSimulator::Update() {
  if (simulateLowFPS) {
    engine::Application::SetTargetFrameRate(
        DrawRate(lowFPSValues.first, lowFPSValues.second, engine::World::Current().Random()));
  } else {
    engine::Application::SetTargetFrameRate(1000);
  }
}

}  // namespace devtools::options
