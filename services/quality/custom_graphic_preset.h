#pragma once
#include "engine/core/type_name.h"
#include "services/quality/graphic_preset.h"

namespace services::quality {

// The game's graphics preset: the engine preset and three game settings, which their readers
// take from DeviceQualityResolver::GetCurrentGraphicPreset() when it is one of these.
class CustomGraphicPreset : public GraphicPreset {
 public:
  bool enableRealtimeReflections = true;  // the car renderer's reflection value and mirror cameras
  float cameraRenderDistance = 500.0f;    // metres: the cameras' far clip
  bool enableWeather = true;              // screen rain and snow

  // The world's pipeline settings (the game keeps them as a world extension).
  [[nodiscard]] engine::render::RenderPipelineSettings* GetRenderPipelineAsset() override;
  engine::Task<> ApplyAsync() override;

  template <class V>
  void VisitFields(V& v) {
    GraphicPreset::VisitFields(v);
    v("enableRealtimeReflections", enableRealtimeReflections);
    v("cameraRenderDistance", cameraRenderDistance);
    v("enableWeather", enableWeather);
  }
};

}  // namespace services::quality

ENGINE_TYPE_NAME(services::quality::CustomGraphicPreset, "Services.Quality.CustomGraphicPreset");
