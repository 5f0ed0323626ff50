/*
 * Adds the quality package's five serialisable types to the shared type registry.
 */
#include "services/quality/types.h"

#include "engine/serialization/type_registry.h"
#include "services/quality/custom_graphic_preset.h"
#include "services/quality/graphic_preset.h"
#include "services/quality/local_dynamic_quality_data.h"
#include "services/quality/lod_group_quality_controller.h"
#include "services/quality/shader_warm_up_behaviour.h"

namespace services::quality {

void RegisterQualityTypes() {
  auto& registry = engine::serialization::TypeRegistry::Instance();
  // GraphicPreset stands for the whole set: once it is found, the other four are taken as
  // registered too, so a type registered elsewhere must not be this one.
  if (registry.FindOf<GraphicPreset>()) return;
  registry.Register<GraphicPreset>();
  registry.Register<CustomGraphicPreset>();
  registry.Register<LocalDynamicQualityData>();
  registry.Register<LODGroupQualityController>();
  registry.Register<ShaderWarmUpBehaviour>();
}

}  // namespace services::quality
