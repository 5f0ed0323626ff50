#pragma once
#include <string>

#include "engine/core/object.h"

namespace engine::render {

// An image a material samples. The null backend only needs its identity and name.
class Texture : public Object {
 public:
  explicit Texture(std::string name = "New Texture", int width = 0, int height = 0)
      : Object(std::move(name)), _width(width), _height(height) {}

  [[nodiscard]] int Width() const { return _width; }
  [[nodiscard]] int Height() const { return _height; }

 private:
  int _width;
  int _height;
};

}  // namespace engine::render
