#pragma once
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/text/format.h"

namespace foundation::utilities {

// The object's existing T, else a newly added one.
template <class T>
T* GetOrAddComponent(engine::GameObject* gameObject) {
  if (T* existing = gameObject->GetComponent<T>()) return existing;
  return gameObject->AddComponent<T>();
}

// A descendant by name (or slash-separated path): at every level the direct children are
// tried before any grandchild, and subtrees are searched one after another in child order.
// None for a missing parent.
engine::Transform* FindDeepChild(const engine::Transform* parent, std::string_view name);

// The child found by name as T (its game object when T is GameObject); logs an error naming the
// child and the parent when there is none.
template <class T>
T* FindDeepChild(const engine::Transform* parent, std::string_view name) {
  engine::Transform* child = FindDeepChild(parent, name);
  T* result = nullptr;
  if (child) {
    if constexpr (std::is_same_v<T, engine::GameObject>) result = child->GetGameObject();
    else if constexpr (std::is_same_v<T, engine::Transform>) result = child;
    else result = child->GetGameObject()->GetComponent<T>();
  }
  if (!result) {
    const engine::GameObject* owner = parent ? parent->GetGameObject() : nullptr;
    engine::Debug::LogError(engine::text::Format("Child '{0}' of '{1}' not found, or it lacks the wanted component",
                                                 name, owner ? owner->Name() : std::string("null")),
                            owner);
  }
  return result;
}

// The first ancestor (not the object itself) that has a T component, or none.
template <class T>
engine::GameObject* FindNearestParentWith(const engine::GameObject* gameObject) {
  if (!gameObject) return nullptr;
  for (engine::Transform* p = gameObject->GetTransform()->Parent(); p; p = p->Parent())
    if (p->GetGameObject()->GetComponent<T>()) return p->GetGameObject();
  return nullptr;
}

// A rotation given relative to the transform, expressed in world space.
[[nodiscard]] inline engine::Quaternion TransformRotation(const engine::Transform& transform,
                                                          const engine::Quaternion& rotation) {
  return transform.Rotation() * rotation;
}

}  // namespace foundation::utilities
