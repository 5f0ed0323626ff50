#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/render/material_property_values.h"

namespace engine::render {

// A set of shader values that renderers draw with. Shared between renderers unless copied.
// Make one directly (its owner keeps it), or with Create / Instantiate, which hand it to the
// world: Object::Destroy ends it, and the world frees it at the end of that frame.
class Material : public Object, public MaterialPropertyValues {
 public:
  explicit Material(std::string name = "New Material") : Object(std::move(name)) {}
  // A new material with the same name and values.
  Material(const Material& other) = default;

  // A world-owned empty material.
  static Material* Create(std::string name = "New Material");
  // A world-owned copy of source (the "new instance of that material" of car paint code).
  static Material* Instantiate(const Material& source);

  // Draw order: the opaque queue (2000) draws first, near to far; from TransparentQueue on,
  // blended far to near after every opaque slot.
  static constexpr int GeometryQueue = 2000;
  static constexpr int TransparentQueue = 2500;
  [[nodiscard]] int RenderQueue() const { return _renderQueue; }
  void SetRenderQueue(int queue) { _renderQueue = queue; }
  [[nodiscard]] bool IsTransparent() const { return _renderQueue >= TransparentQueue; }

 private:
  int _renderQueue = GeometryQueue;
};

}  // namespace engine::render
