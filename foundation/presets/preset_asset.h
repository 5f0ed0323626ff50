#pragma once
#include "engine/assets/data_asset.h"
#include "engine/core/type_name.h"
#include "foundation/presets/persistable_preset.h"

namespace foundation::presets {

// A data asset holding one persistable preset.
class PresetAsset final : public engine::assets::DataAsset {
 public:
  PresetAsset() = default;
  ~PresetAsset() override;

  PersistablePreset preset;

  template <class V>
  void VisitFields(V& v) {
    v("preset", preset);
  }
};

}  // namespace foundation::presets

ENGINE_TYPE_NAME(foundation::presets::PresetAsset, "Foundation.Presets.PresetAsset");
