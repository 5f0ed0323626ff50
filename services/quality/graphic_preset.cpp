/*
 * Copies one quality level's settings into the current world's render pipeline settings, deriving
 * the render scale from the screen density and the shadow splits from the cascade count.
 * ApplyAsync fetches its target first, so without one it throws before anything is written, the
 * application's frame rate included.
 */
#include "services/quality/graphic_preset.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/sdk/device/device_info.h"
#include "engine/text/format.h"

namespace services::quality {

float RenderScaleFor(float maxDPI, float screenDpi) {
  // The negated test also catches a NaN density, which screenDpi <= 0 would let through to the
  // division.
  if (!(screenDpi > 0)) return 1.0f;
  // With maxDPI 300, a 450 dpi screen gets about 0.67, while a 200 dpi screen is held at 1 instead
  // of 1.5.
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
  // A count of 6 becomes 4 and -1 becomes 0, so the switch below meets no other values.
  asset->shadowCascades = std::clamp(shadowCascadeCount, 0, 4);
  // Two cascades split at cascade2Split, three at cascade3Split; four take cascade4Split's two
  // and end the third halfway (in log terms) from the second split to the shadow distance.
  switch (asset->shadowCascades) {
    case 2: asset->cascadeSplits[0] = cascade2Split; break;
    case 3:
      asset->cascadeSplits[0] = cascade3Split.x;
      asset->cascadeSplits[1] = cascade3Split.y;
      break;
    case 4:
      asset->cascadeSplits[0] = cascade4Split.x;
      asset->cascadeSplits[1] = cascade4Split.y;
      // Splits are fractions of the shadow distance, so the log midpoint between y and 1 is
      // sqrt(y): 0.1155 gives about 0.34. Zero has no such midpoint, hence the fixed 0.5.
      asset->cascadeSplits[2] = cascade4Split.y > 0.0f ? std::sqrt(cascade4Split.y) : 0.5f;
      break;
    default: break;
  }
  asset->cascadeBorder = cascadeBorder;
  asset->maximumLodLevel = std::max(maximumLodLevel, 0);
  co_return;
}

}  // namespace services::quality
