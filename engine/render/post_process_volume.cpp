/*
 * Limits grading values to fixed ranges and keeps a volume registered with the world's
 * RenderSystem while it is enabled.
 */
#include "engine/render/post_process_volume.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine::render {
namespace {

float Within(float value, float neutral, float low, float high) {
  // NaN is tested first because clamp's comparisons with it are false and would pass it through:
  // exposure 12 becomes 8, NaN becomes 0.
  return std::isnan(value) ? neutral : std::clamp(value, low, high);
}

}  // namespace

PostProcessSettings PostProcessSettings::Clamped() const {
  PostProcessSettings s;
  s.exposure = Within(exposure, 0.0f, -8.0f, 8.0f);
  s.contrast = Within(contrast, 1.0f, 0.0f, 4.0f);
  s.saturation = Within(saturation, 1.0f, 0.0f, 4.0f);
  s.vignette = Within(vignette, 0.0f, 0.0f, 1.0f);
  // Never the whole previous picture: the frame would freeze.
  s.motionBlur = Within(motionBlur, 0.0f, 0.0f, 0.9f);
  return s;
}

void PostProcessVolume::OnEnable() { World::Current().GetExtension<RenderSystem>().Add(this); }

void PostProcessVolume::OnDisable() {
  // Does nothing when the world has no render system.
  if (auto* system = World::Current().FindExtension<RenderSystem>()) system->Remove(this);
}

}  // namespace engine::render
