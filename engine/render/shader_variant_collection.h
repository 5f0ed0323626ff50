#pragma once
#include "engine/core/object.h"
#include "engine/core/type_name.h"

namespace engine::render {

// The shader variants the world's renderer draws with, compiled ahead of the first draw that
// needs them (a variant first built mid-race stutters).
class ShaderVariantCollection : public Object {
 public:
  ShaderVariantCollection() : Object("Shader Variants") {}
  [[nodiscard]] int VariantCount() const;
  [[nodiscard]] bool IsWarmedUp() const;
  // Compiles up to `count` more variants; true when the collection is complete.
  bool WarmUpProgressively(int count);
};

}  // namespace engine::render
