#pragma once
#include <cstdint>
#include <vector>

namespace engine::render {

// What the interface hands the renderer each frame: textured, coloured triangles in screen
// pixels (origin top-left, y down), drawn in order after the world, batched by texture and clip.
struct UiVertex {
  float x, y;          // screen pixels
  float u, v;          // 0..1 in the command's texture
  std::uint32_t rgba;  // 0xRRGGBBAA, straight alpha
};

// One image the interface draws from (a glyph atlas, a sprite sheet, a plain white pixel).
// The interface owns the pixels; the renderer uploads a texture again when `version` changes.
struct UiTexture {
  std::uint32_t id = 0;  // 0 is the built-in white pixel
  int width = 0;
  int height = 0;
  bool alphaOnly = false;  // one byte a pixel (glyph coverage), else RGBA8
  std::uint64_t version = 0;
  std::vector<std::uint8_t> pixels;
};

struct UiDrawCommand {
  std::uint32_t texture = 0;  // a UiTexture id, 0 = white
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
  // Scissor in screen pixels; width or height below 0 means no clip.
  float clipX = 0, clipY = 0, clipW = -1, clipH = -1;
};

// Rebuilt every frame without allocating once its vectors have grown to the frame's size.
struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiDrawCommand> commands;
  std::vector<const UiTexture*> textures;  // every texture a command names, by pointer

  // An axis-aligned quad (4 vertices, 2 triangles) at (x, y), size w by h, showing uv (u0, v0)-(u1, v1).
  void AddQuad(float x, float y, float w, float h, std::uint32_t rgba, float u0 = 0, float v0 = 0, float u1 = 1,
               float v1 = 1) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({x, y, u0, v0, rgba});
    vertices.push_back({x + w, y, u1, v0, rgba});
    vertices.push_back({x + w, y + h, u1, v1, rgba});
    vertices.push_back({x, y + h, u0, v1, rgba});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    textures.clear();
  }
};

}  // namespace engine::render
