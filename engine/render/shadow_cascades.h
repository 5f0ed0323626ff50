#pragma once
#include <array>

#include "engine/core/math.h"
#include "engine/render/pipeline_settings.h"
#include "engine/render/render_backend.h"

namespace engine::render {

// The eye the cascades are fitted to; it looks along its rotation's +z.
struct ShadowEye {
  Vector3 position{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  // vertical, degrees
  float aspect = 1.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
};

// What the render system culls casters against for one cascade: a box in the sun's view.
struct CascadeBounds {
  Matrix4x4 lightView{1.0f};
  float radius = 0.0f;  // half the box's width and height
  float depth = 0.0f;   // from the box's sunward face to its far face
};

struct ShadowFrame {
  ShadowSetup setup;
  std::array<CascadeBounds, 4> bounds{};
  // Whether a sphere can throw a shadow into cascade i's box.
  [[nodiscard]] bool Touches(int cascade, const Vector3& centre, float radius) const;
};

// How far beyond a cascade's slice, towards the sun, casters are still drawn (tall things
// outside the view throw shadows into it); depth clamping keeps those in front of the near plane.
inline constexpr float kShadowCasterReach = 60.0f;

// Fits the pipeline's cascades to the eye and the sunlight's direction (the way it travels).
// Shadows are off (no cascades) when the settings ask for no cascades, no resolution or no
// distance. A cascade is a sphere around its slice of the view, so its size does not change
// as the eye turns, and its centre moves in whole texels, so standing shadows do not crawl.
[[nodiscard]] ShadowFrame ComputeShadowCascades(const RenderPipelineSettings& settings, const ShadowEye& eye,
                                                const Vector3& lightDirection);

}  // namespace engine::render
