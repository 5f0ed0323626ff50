/*
 * Cuts the view into depth slices and builds, for each, an orthographic box facing along the
 * sunlight and a matrix from world space to that slice's tile in one shadow atlas.
 * ComputeShadowCascades rejects unusable settings with an empty frame, takes the slice ends from
 * CascadeEnds and walks from near to far, each slice starting where the last ended. The bounds it
 * stores are what Touches tests caster spheres against, so they must describe the same boxes as
 * the matrices.
 */
#include "engine/render/shadow_cascades.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {
namespace {

constexpr int kMaxResolution = 8192;
constexpr int kMinResolution = 16;

// Cascade ends as shares of the distance, rising and inside (0, 1); even shares otherwise.
std::array<float, 4> CascadeEnds(const RenderPipelineSettings& settings, int count) {
  std::array<float, 4> ends{};
  bool ok = true;
  float previous = 0.0f;
  for (int i = 0; i < count - 1; ++i) {
    const float s = settings.cascadeSplits[i];
    // The negated test also catches NaN. One bad split replaces them all: 0.3, 0.2, 0.5 with four
    // cascades becomes 0.25, 0.5, 0.75.
    if (!(s > previous && s < 1.0f)) ok = false;
    ends[static_cast<std::size_t>(i)] = s;
    previous = s;
  }
  if (!ok)
    for (int i = 0; i < count - 1; ++i)
      ends[static_cast<std::size_t>(i)] = static_cast<float>(i + 1) / static_cast<float>(count);
  ends[static_cast<std::size_t>(count - 1)] = 1.0f;
  return ends;
}

}  // namespace

bool ShadowFrame::Touches(int cascade, const Vector3& centre, float radius) const {
  const CascadeBounds& b = bounds[static_cast<std::size_t>(cascade)];
  const Vector3 p = Vector3(b.lightView * Vector4(centre, 1.0f));
  // The sun's view looks down -z; everything sunward of the far face can cast (depth clamp).
  return std::abs(p.x) <= b.radius + radius && std::abs(p.y) <= b.radius + radius && -p.z <= b.depth + radius;
}

ShadowFrame ComputeShadowCascades(const RenderPipelineSettings& settings, const ShadowEye& eye,
                                  const Vector3& lightDirection) {
  ShadowFrame frame;
  const int count = std::clamp(settings.shadowCascades, 0, 4);
  const int resolution = std::min(settings.shadowResolution, kMaxResolution);
  const float nearClip = std::max(eye.nearClip, 1e-3f);
  const float distance = std::min(settings.shadowDistance, eye.farClip);
  if (count == 0 || resolution < kMinResolution || !(distance > nearClip) || !(glm::length(lightDirection) > 1e-6f))
    return frame;

  ShadowSetup& setup = frame.setup;
  setup.cascadeCount = count;
  setup.resolution = resolution;
  setup.distance = distance;
  setup.border = std::clamp(settings.cascadeBorder, 0.0f, 1.0f);
  // Two or more cascades share a 2 x 2 grid, so a 2048 atlas gives tiles of 1024.
  const int tile = count == 1 ? resolution : resolution / 2;
  const std::array<float, 4> ends = CascadeEnds(settings, count);

  const Vector3 forward = eye.rotation * Vector3(0, 0, 1);
  const Vector3 toSun = -glm::normalize(lightDirection);
  // With the sun almost overhead, world up would be nearly parallel to the view direction and
  // lookAt would break down.
  const Vector3 up = std::abs(toSun.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  // The sun's orientation alone, for moving centres in whole texels.
  const Matrix4x4 sunBasis = glm::lookAt(Vector3(0.0f), -toSun, up);
  const Matrix4x4 sunBasisInverse = glm::inverse(sunBasis);
  // A slice's corners are k times their distance from the view axis.
  const float tanHalf = std::tan(std::clamp(eye.fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
  const float k2 = tanHalf * tanHalf * (1.0f + eye.aspect * eye.aspect);

  float sliceNear = nearClip;
  for (int i = 0; i < count; ++i) {
    // Keeps the slice from being empty when its end falls before the near plane: distance 100 and
    // share 0.001 give 0.1, so near 0.3 yields 0.301.
    const float sliceFar = std::max(distance * ends[static_cast<std::size_t>(i)], sliceNear + 1e-3f);
    // The smallest sphere on the axis through the slice's eight corners.
    const float along = std::min((sliceFar + sliceNear) * (1.0f + k2) * 0.5f, sliceFar);
    const float radius = std::sqrt((sliceFar - along) * (sliceFar - along) + sliceFar * sliceFar * k2);
    const float texel = 2.0f * radius / static_cast<float>(tile);
    Vector3 centre = eye.position + forward * along;
    Vector3 inSun = Vector3(sunBasis * Vector4(centre, 1.0f));
    // Snaps across the light only; depth along it stays as it was. With texel 0.5, 3.3 becomes
    // 3.0.
    inSun.x = std::floor(inSun.x / texel) * texel;
    inSun.y = std::floor(inSun.y / texel) * texel;
    centre = Vector3(sunBasisInverse * Vector4(inSun, 1.0f));

    CascadeBounds& bounds = frame.bounds[static_cast<std::size_t>(i)];
    const float back = radius + kShadowCasterReach;
    bounds.lightView = glm::lookAt(centre + toSun * back, centre, up);
    bounds.radius = radius;
    // The caster reach plus the whole sphere: radius 20 gives back 80 and depth 100.
    bounds.depth = back + radius;
    const Matrix4x4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, bounds.depth);

    ShadowCascade& cascade = setup.cascades[static_cast<std::size_t>(i)];
    cascade.viewProjection = projection * bounds.lightView;
    cascade.farDistance = sliceFar;
    cascade.tileSize = tile;
    cascade.tileX = count == 1 ? 0 : (i % 2) * tile;
    cascade.tileY = count == 1 ? 0 : (i / 2) * tile;
    // Clip space -1..1 to the tile's share of the atlas (and depth to 0..1).
    const float share = static_cast<float>(tile) / static_cast<float>(resolution);
    Matrix4x4 toAtlas(1.0f);
    // The calls multiply on the right, so the last one applies first: add 1, scale, then move to
    // the tile. For cascade 1 of 4, x from -1 to 1 becomes 0 to 2, then 0 to 0.5, then 0.5 to 1.
    toAtlas =
        glm::translate(toAtlas, Vector3(static_cast<float>(cascade.tileX) / static_cast<float>(resolution),
                                        static_cast<float>(cascade.tileY) / static_cast<float>(resolution), 0.0f));
    toAtlas = glm::scale(toAtlas, Vector3(share * 0.5f, share * 0.5f, 0.5f));
    toAtlas = glm::translate(toAtlas, Vector3(1.0f, 1.0f, 1.0f));
    cascade.atlasMatrix = toAtlas * cascade.viewProjection;
    sliceNear = sliceFar;
  }
  return frame;
}

}  // namespace engine::render
