/*
 * Works out the waypoint spacing afresh on each call, from a constant held in place or from a
 * shared FloatVariable, and falls back to the default when neither gives a usable number.
 */
#include "traffic/roads/waypoint_config.h"

#include <cmath>

#include "engine/core/log.h"
#include "foundation/scriptable/typed_variables.h"

namespace traffic::roads {

float WaypointConfig::StepSize() {
  const WaypointConfig* config = Instance();
  if (!config) {
    engine::Debug::LogError(engine::LogTag{"WaypointConfig"}, "resource missing; using the default waypoint spacing");
    return DefaultStepSize;
  }
  const auto& field = config->calculationStepSize;
  float step = 0.0f;
  if (field.useConstant) {
    step = field.constantValue;
  } else if (const auto* variable = dynamic_cast<const foundation::scriptable::FloatVariable*>(field.variable.Get())) {
    step = variable->CurrentValue();
  } else {
    engine::Debug::LogError(engine::LogTag{"WaypointConfig"},
                            "calculationStepSize has no variable; using the default waypoint spacing", config);
    return DefaultStepSize;
  }
  // The negated comparison also catches NaN, which fails every ordering test, and isfinite catches
  // infinity. Callers divide by this value, so zero must not get through.
  if (!(step > 0.0f) || !std::isfinite(step)) {
    engine::Debug::LogError(engine::LogTag{"WaypointConfig"},
                            "calculationStepSize is not positive; using the default waypoint spacing", config);
    return DefaultStepSize;
  }
  return step;
}

WaypointConfig::~WaypointConfig() = default;

}  // namespace traffic::roads
