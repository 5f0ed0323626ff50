#pragma once
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/tasks/cancellation.h"

namespace engine {

class GameObject;
class Transform;
class World;
class ObjectMap;

// Behaviour attached to a game object. The world calls the lifecycle hooks in a fixed order:
// OnCreated (inside AddComponent, once the object is active), OnEnable, Start (before the first
// update), Update / FixedUpdate / LateUpdate, OnDisable, OnDestroyed. Overrides of OnCreated and
// OnDestroyed call the base first.
class Component : public Object {
 public:
  Component();
  Component(const Component& other);
  ~Component() override;

  [[nodiscard]] GameObject* GetGameObject() const { return _gameObject; }
  [[nodiscard]] Transform* GetTransform() const;

  [[nodiscard]] bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  [[nodiscard]] bool IsActiveAndEnabled() const { return _enabledCalled; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

  [[nodiscard]] bool CompareTag(const std::string& tag) const;

  // Cancelled when this component is destroyed.
  CancellationToken GetCancellationTokenOnDestroy();

  // A copy for Instantiate; components that can be copied override it (see ENGINE_CLONEABLE).
  [[nodiscard]] virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  // After a tree is copied, points references inside the original tree at the copies.
  virtual void RemapReferences(const ObjectMap& map) { (void)map; }

 protected:
  virtual void OnCreated() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults take the component out of that pass for good, so the world only visits the
  // components that do work in it. An override must not call these.
  virtual void Update();
  virtual void FixedUpdate();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroyed() {}
  // Transform and other passive components skip the per-frame lists.
  [[nodiscard]] virtual bool WantsFrameCallbacks() const { return true; }

  void ScheduleDestroy() override;
  void DestroyNow() override;

 private:
  friend class World;
  friend class GameObject;

  GameObject* _gameObject = nullptr;
  std::unique_ptr<CancellationTokenSource> _destroyCts;
  std::int32_t _phaseIndex[3] = {-1, -1, -1};  // place in the world's fixed, update and late lists
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;
  bool _startQueued = false;
  bool _lifecyclePending = false;
  bool _destroyed = false;
};

// Maps objects of an original tree to their copies, for RemapReferences.
class ObjectMap {
 public:
  void Add(const Object* original, Object* copy);
  [[nodiscard]] Object* Find(const Object* original) const;
  template <class T>
  void Remap(Ref<T>& ref) const {
    if (T* p = ref.Get()) {
      if (Object* c = Find(p)) ref = Ref<T>(static_cast<T*>(c));
    }
  }
  template <class T>
  void Remap(T*& ptr) const {
    if (ptr) {
      if (Object* c = Find(ptr)) ptr = static_cast<T*>(c);
    }
  }

 private:
  std::vector<std::pair<const Object*, Object*>> _pairs;
};

}  // namespace engine

// Gives a component type a copy for Instantiate through its copy constructor.
#define ENGINE_CLONEABLE(Type) \
  std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Type>(*this); }
