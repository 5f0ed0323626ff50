/*
 * Takes a new size and pixel buffer together, or keeps the old ones untouched when they disagree.
 */
#include "engine/render/texture.h"

#include "engine/core/log.h"

namespace engine::render {

bool Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
  // Widening width first keeps the product out of int range limits.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    Debug::LogWarning(engine::LogTag{"Render"},
                      "texture " + Name() + ": pixel data does not match its size; kept the old pixels");
    return false;
  }
  _width = width;
  _height = height;
  _pixels = std::move(rgba);
  ++_version;
  return true;
}

}  // namespace engine::render
