#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/input/input_types.h"

namespace engine::input {

DeviceMotion MotionForRoll(float rollDegrees, float rollRateDegreesPerSecond) {
  const float roll = glm::radians(rollDegrees);
  DeviceMotion m;
  // Held upright in landscape the device reads gravity along its -y; turned clockwise, the
  // right edge dips and gravity gains +x.
  m.gravity = glm::vec3(std::sin(roll), -std::cos(roll), 0.0f);
  m.acceleration = m.gravity;
  m.userAcceleration = glm::vec3(0.0f);
  // Tilt readers measure the turn about the device's z from an upright reference (90° about x);
  // a clockwise turn is a negative angle about z.
  m.attitude = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)) * glm::angleAxis(-roll, glm::vec3(0, 0, 1));
  m.rotationRate = glm::vec3(0.0f, 0.0f, -glm::radians(rollRateDegreesPerSecond));
  m.rotationRateUnbiased = m.rotationRate;
  return m;
}

}  // namespace engine::input
