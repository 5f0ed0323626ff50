/*
 * Forwards both overrides to GraphicPreset; DeviceQualityResolver::ChangeGraphicsAsync publishes
 * the three extra settings, not this code.
 */
#include "services/quality/custom_graphic_preset.h"

namespace services::quality {

engine::render::RenderPipelineSettings* CustomGraphicPreset::GetRenderPipelineAsset() {
  return GraphicPreset::GetRenderPipelineAsset();
}

engine::Task<> CustomGraphicPreset::ApplyAsync() { co_await GraphicPreset::ApplyAsync(); }

}  // namespace services::quality
