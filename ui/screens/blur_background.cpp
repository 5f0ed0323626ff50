/*
 * Passes the switch to the shared renderer data, so components with the same feature name affect
 * one state.
 */
#include "ui/screens/blur_background.h"

#include "engine/render/renderer_features.h"

namespace ui::screens {

void BlurBackground::SetBlurActive(bool active) {
  engine::render::RendererData::Shared().SetActive(blurFeatureName, active);
}

}  // namespace ui::screens
