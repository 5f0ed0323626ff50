#include "foundation/presets/preset_asset.h"

namespace foundation::presets {
// Out of line so that any use of the class links its registration.
PresetAsset::~PresetAsset() = default;
}  // namespace foundation::presets
