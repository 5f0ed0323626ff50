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
};

}  // namespace engine::render
