#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/errors.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

// A named object in a scene with a transform and components. Owned by the world; create with
// GameObject::Create and end with Object::Destroy.
class GameObject final : public Object {
 public:
  // Creates an object in the active scene (or under the parent, in the parent's scene).
  static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
  // Copies an object tree: components are copied through Clone and references inside the tree
  // point at the copies. The copy's lifecycle starts once the whole tree exists.
  static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
  static GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent = nullptr);
  // The first active object with this name in the loaded scenes, or none.
  static GameObject* Find(std::string_view name);

  ~GameObject() override;

  [[nodiscard]] Transform* GetTransform() const { return _transform; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every game object already has a Transform");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  // Adds an already constructed component (the type registry and Instantiate use it).
  Component* AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (!c->_destroyed)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : _components)
      if (!c->_destroyed)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : _transform->Children())
      if (auto* t = child->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents<T>(out);
    for (Transform* child : _transform->Children())
      child->GetGameObject()->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (Transform* t = _transform; t; t = t->Parent()) {
      GameObject* go = t->GetGameObject();
      if (!includeInactive && !go->_activeInHierarchy) continue;
      if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
  [[nodiscard]] bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  [[nodiscard]] int Layer() const { return _layer; }
  void SetLayer(int layer);
  [[nodiscard]] const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  [[nodiscard]] bool CompareTag(const std::string& tag) const { return _tag == tag; }

  [[nodiscard]] Scene* GetScene() const;
  // Layer changes are reported so physics can refilter at once.
  using LayerChangeCallback = void (*)(void* user, GameObject& go);
  void SetLayerListener(LayerChangeCallback cb, void* user) {
    _onLayer = cb;
    _onLayerUser = user;
  }

 protected:
  void ScheduleDestroy() override;
  void DestroyNow() override;

 private:
  friend class World;
  friend class Transform;
  friend class SceneManager;
  friend class Component;
  explicit GameObject(std::string name);

  void Attach(std::unique_ptr<Component> component);
  void UpdateActiveInHierarchy(bool parentActive);

  Transform* _transform = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
  Scene* _scene = nullptr;  // the scene of a root object; children use their root's
  std::string _tag = "Untagged";
  LayerChangeCallback _onLayer = nullptr;
  void* _onLayerUser = nullptr;
  std::int32_t _worldIndex = -1;
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
};

template <class T>
T* Component::GetComponent() const {
  return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject ? _gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return _gameObject ? _gameObject->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <class T>
void Component::GetComponents(std::vector<T*>& out) const {
  if (_gameObject) _gameObject->GetComponents<T>(out);
}
template <class T>
void Component::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (_gameObject) _gameObject->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace engine
