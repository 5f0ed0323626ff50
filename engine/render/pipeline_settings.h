#pragma once

namespace engine::render {

// Pipeline values the graphics-quality presets write and the renderer reads; one per world
// (world.GetExtension<RenderPipelineSettings>()).
struct RenderPipelineSettings {
  int targetFrameRate = 60;  // frames a second the windowed loop aims at; -1 = as fast as it goes
  int textureMipLimit = 0;   // mip levels skipped when sampling: 0 = full resolution
  float renderScale = 1.0f;  // share of the screen's resolution the world is drawn at, (0, 1]
  // The sun's shadows: atlas size in texels, how far from the camera they reach (metres) and
  // in how many cascades; no cascades, no resolution or no distance is no shadow pass at all.
  int shadowResolution = 2048;
  float shadowDistance = 50.0f;
  int shadowCascades = 2;
  // Where cascades end, as shares of the shadow distance: two cascades use the first, three
  // the first two, four all three; the last cascade always ends at the shadow distance.
  float cascadeSplits[3] = {0.25f, 0.5f, 0.75f};
  float cascadeBorder = 0.05f;  // share of the last cascade over which shadows fade out
  int maximumLodLevel = 0;      // the finest level of detail any group shows (0: all levels)
};

}  // namespace engine::render
