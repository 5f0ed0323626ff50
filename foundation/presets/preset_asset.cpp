#include "foundation/presets/preset_asset.h"

#include "engine/serialization/type_registry.h"

namespace foundation::presets {
// Out of line so that any use of the class links its registration.
PresetAsset::~PresetAsset() = default;
}  // namespace foundation::presets

ENGINE_REGISTER_TYPE(foundation::presets::PresetAsset);
