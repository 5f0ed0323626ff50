#include "services/quality/graphic_preset.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/sdk/device/device_info.h"
#include "engine/text/format.h"

namespace services::quality {

float RenderScaleFor(float maxDPI, float screenDpi) {
  if (!(screenDpi > 0)) return 1.0f;
  return std::clamp(maxDPI / screenDpi, 0.0f, 1.0f);
}

engine::render::RenderPipelineSettings* GraphicPreset::GetRenderPipelineAsset() {
  if (!engine::World::HasCurrent()) return nullptr;
  return &engine::World::Current().GetExtension<engine::render::RenderPipelineSettings>();
}

engine::Task<> GraphicPreset::ApplyAsync() {
  engine::render::RenderPipelineSettings* asset = GetRenderPipelineAsset();
  if (!asset) throw engine::InvalidOperationError("GraphicPreset: no render pipeline settings to apply to");
  engine::Application::SetTargetFrameRate(targetFPS);
  asset->targetFrameRate = targetFPS;
  asset->textureMipLimit = globalMipmapLimit;
  const float dpi = engine::sdk::device::DeviceInfo::Facts().screenDpi;
  asset->renderScale = RenderScaleFor(maxDPI, dpi);
  engine::Debug::Log(
      engine::text::Format("maxDPI: {0}\nScreen.dpi: {1}\nurp.renderScale: {2}", maxDPI, dpi, asset->renderScale));
  asset->shadowResolution = shadowResolution;
  asset->shadowDistance = shadowDistance;
  asset->shadowCascades = shadowCascadeCount;
  // The cascade splits and border stay with the preset: the pipeline has no fields for them yet.
  co_return;
}

}  // namespace services::quality
