#include "race/tracking/types.h"

#include "engine/serialization/type_registry.h"
#include "race/tracking/race_trigger_components.h"

namespace race::tracking {

// The prop triggers are components that race prop content names.
void RegisterTrackingTypes() {
  auto& registry = engine::serialization::TypeRegistry::Instance();
  if (!registry.FindOf<CheckpointTrigger>()) registry.Register<CheckpointTrigger>();
  if (!registry.FindOf<FinishLineTrigger>()) registry.Register<FinishLineTrigger>();
}

}  // namespace race::tracking
