/*
 * Adds both indicator components to the type registry together, taking a registered target type as
 * the sign that this was already done.
 */
#include "engine/indicators/types.h"

#include "engine/indicators/off_screen_indicator.h"
#include "engine/serialization/type_registry.h"

namespace engine::indicators {

void RegisterIndicatorsTypes() {
  auto& registry = serialization::TypeRegistry::Instance();
  if (registry.FindOf<OffScreenIndicatorTarget>()) return;
  registry.RegisterAll<OffScreenIndicatorTarget, OffScreenIndicatorOverlay>();
}

}  // namespace engine::indicators
