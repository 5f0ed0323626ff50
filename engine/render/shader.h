#pragma once
#include <string>
#include <string_view>

namespace engine::render {

// Shader property names ("_Color", "_EmissionColor") turned into ids once, so per-frame code
// sets material values by number. Ids are stable for the whole process and never 0.
class Shader {
 public:
  [[nodiscard]] static int PropertyToID(std::string_view name);
  // The name an id was made from; empty for an id no name produced.
  [[nodiscard]] static std::string PropertyName(int id);
};

}  // namespace engine::render
