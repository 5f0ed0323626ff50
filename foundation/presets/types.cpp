#include "foundation/presets/types.h"

#include "engine/serialization/type_registry.h"
#include "foundation/presets/preset_asset.h"

namespace foundation::presets {

void RegisterPresetsTypes() { engine::serialization::TypeRegistry::Instance().RegisterAll<PresetAsset>(); }

}  // namespace foundation::presets
