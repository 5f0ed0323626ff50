#pragma once
#include "engine/assets/data_asset.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "engine/render/pipeline_settings.h"
#include "engine/tasks/task.h"

namespace services::quality {

// The graphics settings of one quality level, applied to the render pipeline. No shadow
// cascades (or no shadow resolution or distance) is no shadow pass at all.
class GraphicPreset : public engine::assets::DataAsset {
 public:
  int targetFPS = 60;
  int globalMipmapLimit = 0;
  float maxDPI = 300;
  int shadowResolution = 1024;
  float shadowDistance = 200;
  int shadowCascadeCount = 3;
  float cascade2Split = 0.09f;
  engine::Vector2 cascade3Split{0.0115f, 0.102f};
  engine::Vector2 cascade4Split{0.06f, 0.1155f};
  float cascadeBorder = 0.05f;
  // The finest level of detail any group shows (0: every level; the coarsest level stays).
  int maximumLodLevel = 0;
  // Rain and snow over the picture on levels that have them.
  bool enableWeather = true;

  // The pipeline settings to change: the current world's.
  [[nodiscard]] virtual engine::render::RenderPipelineSettings* GetRenderPipelineAsset();
  // Writes the preset into the pipeline settings; completes at once. Throws without settings.
  virtual engine::Task<> ApplyAsync();

  template <class V>
  void VisitFields(V& v) {
    v("targetFPS", targetFPS);
    v("globalMipmapLimit", globalMipmapLimit);
    v("maxDPI", maxDPI);
    v("shadowResolution", shadowResolution);
    v("shadowDistance", shadowDistance);
    v("shadowCascadeCount", shadowCascadeCount);
    v("cascade2Split", cascade2Split);
    v("cascade3Split", cascade3Split);
    v("cascade4Split", cascade4Split);
    v("cascadeBorder", cascadeBorder);
    v("maximumLodLevel", maximumLodLevel);
    v("enableWeather", enableWeather);
  }
};

// clamp(maxDPI / dpi, 0, 1); a screen that reports no density draws at full resolution.
[[nodiscard]] float RenderScaleFor(float maxDPI, float screenDpi);

}  // namespace services::quality

ENGINE_TYPE_NAME(services::quality::GraphicPreset, "Services.Quality.GraphicPreset");
