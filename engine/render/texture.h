#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine::render {

// An image a material samples ("_MainTex"). Pixels are RGBA8, rows from the top; a texture
// without pixels samples as white. The backend uploads it again whenever `Version()` changes,
// with a full mip chain so the pipeline's mip limit can skip the largest levels.
class Texture : public Object {
 public:
  explicit Texture(std::string name = "New Texture", int width = 0, int height = 0)
      : Object(std::move(name)), _width(width), _height(height) {}

  [[nodiscard]] int Width() const { return _width; }
  [[nodiscard]] int Height() const { return _height; }

  // Replaces size and pixels; false (and nothing changes) when rgba is not width*height*4 bytes.
  bool SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
  [[nodiscard]] const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
  [[nodiscard]] std::uint64_t Version() const { return _version; }
  // A model's picture: its alpha is not coverage but where the material's colour paints it (1)
  // and where the picture keeps its own colours (0), so a car's paint leaves its glass and lamps.
  [[nodiscard]] bool AlphaIsPaintMask() const { return _alphaIsPaintMask; }
  void SetAlphaIsPaintMask(bool mask) { _alphaIsPaintMask = mask; }

 private:
  int _width;
  int _height;
  std::vector<std::uint8_t> _pixels;
  std::uint64_t _version = 0;
  bool _alphaIsPaintMask = false;
};

}  // namespace engine::render
