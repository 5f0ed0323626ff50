#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/core/world.h"

namespace foundation::utilities {

// A scene component of which one instance, the first created, is reachable through Instance().
// T is the concrete class and declares ENGINE_TYPE_NAME.
template <class T>
class SingletonComponent : public engine::Component {
 public:
  // The registered instance, or null.
  [[nodiscard]] static T* Instance() { return _instance.Get(); }
  [[nodiscard]] static bool Exists() { return static_cast<bool>(_instance); }

  // Registers this object's T component as the instance; false for a duplicate, which is
  // reported and, when kept across scenes, destroyed with its whole object.
  bool SetInstance();

  [[nodiscard]] bool IsKeptAcrossScenes() const { return isKeptAcrossScenes; }

  // Subclasses with fields of their own call this from their VisitFields.
  template <class V>
  void VisitFields(V& v) {
    v("isKeptAcrossScenes", isKeptAcrossScenes);
  }

 protected:
  void OnCreated() override {
    engine::Component::OnCreated();
    SetInstance();
  }
  void OnDestroyed() override {
    engine::Component::OnDestroyed();
    if (static_cast<engine::Component*>(_instance.Get()) == this) _instance.Reset();
  }

  // Set by the subclass or its authored data: the instance moves to the scene root and lives
  // across scene loads.
  bool isKeptAcrossScenes = false;

 private:
  static inline engine::Ref<T> _instance;
};

template <class T>
bool SingletonComponent<T>::SetInstance() {
  T* mine = GetComponent<T>();
  if (T* current = _instance.Get(); current && current != mine) {
    engine::Debug::LogError(engine::LogTag{"SingletonComponent"},
                            "Instance already set for type " + std::string(engine::FullTypeName<T>()));
    if (isKeptAcrossScenes) engine::Object::Destroy(GetGameObject());
    return false;
  }
  _instance = mine;
  if (isKeptAcrossScenes) {
    GetTransform()->SetParent(nullptr);
    engine::World::Current().Scenes().DontDestroyOnLoad(GetGameObject());
  }
  return true;
}

}  // namespace foundation::utilities
