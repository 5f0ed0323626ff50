#pragma once
#include <cstdint>
#include <string_view>

#include "engine/render/material_property_values.h"

namespace engine::render {

class Material;
class Renderer;

// One slot of one renderer as the frame draws it.
struct DrawCall {
  const Renderer* renderer;
  int materialIndex;
  const Material* material;
  const MaterialPropertyValues* properties;  // resolved: material values with the blocks on top
};

// What the render system hands to the picture maker once per frame. A window gets an OpenGL
// backend; headless runs and tests get the null one.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  [[nodiscard]] virtual std::string_view Name() const = 0;
  virtual void BeginFrame(std::int64_t frame) = 0;
  virtual void Draw(const DrawCall& call) = 0;
  virtual void EndFrame() = 0;
};

}  // namespace engine::render
