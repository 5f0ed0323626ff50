#pragma once
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_name.h"
#include "engine/core/world.h"
#include "engine/di/lifetime_scope.h"
#include "foundation/injection/scope_registry.h"

namespace foundation::injection {

// Base of the game's scope classes (T is the concrete class, which declares ENGINE_TYPE_NAME).
// When created it builds its container, injects the components waiting for T, and only then
// becomes T's active scope; when destroyed it disposes its container and leaves the table.
template <class T>
class LifetimeScopeWrapper : public engine::di::LifetimeScope {
 public:
  // Makes a scope object named "_" + T's short name under the parent's object. Without a
  // parent the object survives scene loads and hangs under the root scope's object, if any.
  static T* CreateScope(engine::di::LifetimeScope* parent = nullptr);

 protected:
  // The parent given to CreateScope while it runs and lives; else none (the root scope).
  engine::di::LifetimeScope* FindParent() override { return PendingParent.Get(); }

  void OnCreated() override {
    engine::di::LifetimeScope::OnCreated();
    ScopeRegistry::ActivateScope(ScopeTypeId::Of<T>(), *this);
  }
  void OnDestroyed() override {
    engine::di::LifetimeScope::OnDestroyed();
    ScopeRegistry::DeactivateScope(ScopeTypeId::Of<T>(), *this);
  }

 private:
  static inline engine::Ref<engine::di::LifetimeScope> PendingParent;
};

template <class T>
T* LifetimeScopeWrapper<T>::CreateScope(engine::di::LifetimeScope* parent) {
  struct ClearPending {
    ~ClearPending() { PendingParent.Reset(); }
  } clear;
  PendingParent = parent;
  std::string name = "_";
  name += engine::ShortTypeName<T>();
  engine::GameObject* go = engine::GameObject::Create(std::move(name));
  T* scope = go->AddComponent<T>();
  if (engine::di::LifetimeScope* given = PendingParent.Get()) {
    go->GetTransform()->SetParent(given->GetTransform(), false);
  } else {
    engine::World::Current().Scenes().DontDestroyOnLoad(go);
    if (engine::di::LifetimeScope::HasRootScope()) {
      engine::di::LifetimeScope* root = engine::di::LifetimeScope::GetRootScope();
      if (root && root != scope) go->GetTransform()->SetParent(root->GetTransform(), false);
    }
  }
  return scope;
}

}  // namespace foundation::injection
