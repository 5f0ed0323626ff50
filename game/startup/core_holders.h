#pragma once

#include "engine/core/type_name.h"
#include "engine/render/pipeline_settings.h"
#include "foundation/localdata/local_data_base.h"
#include "foundation/utilities/singleton_component.h"

namespace game::startup {

// Hands out the render-pipeline settings the quality presets, the race and the interface read.
// Our pipeline settings are the world's, so the "asset" is that world extension: it exists
// before any holder does and is the same for every caller of the run's world.
class RenderPipelineSettingsHolder : public foundation::utilities::SingletonComponent<RenderPipelineSettingsHolder> {
 public:
  [[nodiscard]] static engine::render::RenderPipelineSettings& GetPipelineAsset();

  template <class V>
  void VisitFields(V& v) {
    SingletonComponent::VisitFields(v);
  }

 protected:
  void OnCreated() override;
};

// A saved count of fans; nothing else in the game reads it yet.
class FanCurrency : public foundation::localdata::LocalDataBase<FanCurrency> {
 public:
  float totalFanCount = 0.0f;

  [[nodiscard]] float GetTotalFanCount() const { return totalFanCount; }
  // Adds the amount and saves with change notification; false when the save failed.
  bool AddFans(float amount);

  template <class V>
  void VisitFields(V& v) {
    v("totalFanCount", totalFanCount);
  }
};

}  // namespace game::startup

ENGINE_TYPE_NAME(game::startup::RenderPipelineSettingsHolder, "Core.Startup.RenderPipelineSettingsHolder");
ENGINE_TYPE_NAME(game::startup::FanCurrency, "Core.Startup.FanCurrency");
