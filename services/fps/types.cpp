/*
 * Looks the tracker up in the registry before registering it, so a repeated call adds no second
 * entry.
 */
#include "services/fps/types.h"

#include "engine/serialization/type_registry.h"
#include "services/fps/fps_tracker.h"

namespace services::fps {

void RegisterFpsTypes() {
  auto& registry = engine::serialization::TypeRegistry::Instance();
  if (!registry.FindOf<FPSTracker>()) registry.Register<FPSTracker>();
}

}  // namespace services::fps
