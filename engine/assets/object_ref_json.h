#pragma once
#include <string>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/serialization/json.h"

// JSON form of Ref<T> fields of components inside prefab and scene files:
//   {"$ref": "Car/Body/Wheel_FL"}   (names from a root object of the file, separated by '/')
// or null. A Ref<GameObject> gets the object, a Ref<Transform> its transform, a Ref to a
// component type the first such component on that object. Outside a prefab or scene file
// (data assets, saved records) there is no tree to point into and such fields read as null.

namespace engine::assets::detail {

// Set while the objects of a prefab or scene file are built (or checked before building).
class TreePathResolver {
 public:
  virtual ~TreePathResolver() = default;
  // The object at the path; throws SerializationError when the file has no such path.
  // Null while the file is only being checked.
  virtual GameObject* FindObject(const std::string& path) = 0;
  // The first component at the path for which `matches` holds; throws SerializationError
  // when the path or such a component is missing.
  virtual Component* FindComponent(const std::string& path, bool (*matches)(const Component*)) = 0;
};

TreePathResolver* CurrentTreeResolver();

// Installs a resolver for the current thread while alive.
class ScopedTreeResolver {
 public:
  explicit ScopedTreeResolver(TreePathResolver* resolver);
  ~ScopedTreeResolver();
  ScopedTreeResolver(const ScopedTreeResolver&) = delete;
  ScopedTreeResolver& operator=(const ScopedTreeResolver&) = delete;

 private:
  TreePathResolver* _previous;
};

// The path of an object from its topmost root, the root's name first.
std::string TreePathOf(const GameObject* go);

}  // namespace engine::assets::detail

namespace engine::serialization {

template <class T>
struct JsonTraits<Ref<T>> {
  static void Write(Json& j, const Ref<T>& v) {
    const GameObject* go = nullptr;
    if (const T* p = v.Get()) {
      if constexpr (std::is_base_of_v<GameObject, T>) go = p;
      else if constexpr (std::is_base_of_v<Component, T>) go = p->GetGameObject();
    }
    if (!go) {
      j = nullptr;
      return;
    }
    j = Json::object();
    j["$ref"] = assets::detail::TreePathOf(go);
  }

  static void Read(const Json& j, Ref<T>& v) {
    static_assert(std::is_base_of_v<GameObject, T> || std::is_base_of_v<Component, T>,
                  "only references to game objects and components have a JSON form");
    if (j.is_null()) {
      v.Reset();
      return;
    }
    auto it = j.is_object() ? j.find("$ref") : j.end();
    if (!j.is_object() || it == j.end() || !it->is_string()) ThrowKind("an object reference {\"$ref\": path}", j);
    v.Reset();
    auto* resolver = assets::detail::CurrentTreeResolver();
    if (!resolver) return;
    const std::string& path = it->template get_ref<const std::string&>();
    if constexpr (std::is_base_of_v<GameObject, T>) {
      v = Ref<T>(resolver->FindObject(path));
    } else if constexpr (std::is_same_v<T, Transform>) {
      GameObject* go = resolver->FindObject(path);
      v = Ref<T>(go ? go->GetTransform() : nullptr);
    } else {
      Component* c =
          resolver->FindComponent(path, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
      v = Ref<T>(static_cast<T*>(c));
    }
  }
};

}  // namespace engine::serialization
