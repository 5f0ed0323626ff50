#pragma once

namespace engine::render {

// Pipeline values the graphics-quality presets write and the renderer reads; one per world
// (world.GetExtension<RenderPipelineSettings>()).
struct RenderPipelineSettings {
  int targetFrameRate = 60;  // frames a second the windowed loop aims at; -1 = as fast as it goes
  int textureMipLimit = 0;   // mip levels skipped when sampling: 0 = full resolution
  float renderScale = 1.0f;  // share of the screen's resolution the world is drawn at, (0, 1]
  int shadowResolution = 2048;
  float shadowDistance = 50.0f;
  int shadowCascades = 2;
  int maximumLodLevel = 0;  // the finest level of detail any group shows (0: all levels)
};

}  // namespace engine::render
