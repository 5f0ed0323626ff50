#pragma once
#include <string_view>

#include "engine/assets/prefab.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ui::common {

// Object templates shipped among the built-in resources ("RuntimeUI/Canvas_RuntimeUI" is
// content/resources/RuntimeUI/Canvas_RuntimeUI.json), loaded once per world.
class ResourcePrefabs {
 public:
  ResourcePrefabs() = delete;
  // The template, or none (logged with the reason) when the file is missing or broken.
  static const engine::assets::Prefab* Load(std::string_view name);
  // A copy of the template under the parent, or none when the template cannot be loaded.
  static engine::GameObject* Instantiate(std::string_view name, engine::Transform* parent = nullptr);
};

}  // namespace ui::common
