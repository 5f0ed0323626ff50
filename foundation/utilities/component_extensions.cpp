/*
 * Finds a descendant by recursion: each call asks Find first, then searches the children's
 * subtrees in order and stops at the first match.
 */
#include "foundation/utilities/component_extensions.h"

namespace foundation::utilities {

engine::Transform* FindDeepChild(const engine::Transform* parent, std::string_view name) {
  if (!parent) return nullptr;
  if (engine::Transform* direct = parent->Find(name)) return direct;
  for (engine::Transform* child : parent->Children())
    if (engine::Transform* found = FindDeepChild(child, name)) return found;
  return nullptr;
}

}  // namespace foundation::utilities
