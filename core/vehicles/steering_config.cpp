/*
 * Picks the steering curve: a constant wins over a variable even when both are set, and the caller
 * gets a pointer to the stored curve, not a copy.
 */
#include "core/vehicles/steering_config.h"

#include "engine/core/log.h"

namespace core::vehicles {

const engine::AnimationCurve* SteeringConfig::GetSpeedSensitiveSteeringCurve(const engine::Object* car) const {
  const auto& curve = speedSensitiveSteeringCurve;
  if (curve.useConstant) return &curve.constantValue;
  if (curve.variable) return &curve.variable->CurrentValue();
  engine::Debug::LogError(engine::LogTag{"SteeringConfig"}, "the car has no speed-sensitive steering curve", car);
  return nullptr;
}

}  // namespace core::vehicles
