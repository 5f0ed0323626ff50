#include "traffic/roads/waypoint_config.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/serialization/type_registry.h"

namespace traffic::roads {

ENGINE_REGISTER_TYPE(WaypointConfig);

float WaypointConfig::StepSize() {
  const WaypointConfig* config = Instance();
  if (!config) {
    engine::Debug::LogError("[WaypointConfig] resource missing; using the default waypoint spacing");
    return DefaultStepSize;
  }
  const float step = config->calculationStepSize.CurrentValue();
  if (!(step > 0.0f) || !std::isfinite(step)) {
    engine::Debug::LogError("[WaypointConfig] calculationStepSize is not positive; using the default waypoint spacing",
                            config);
    return DefaultStepSize;
  }
  return step;
}

}  // namespace traffic::roads
