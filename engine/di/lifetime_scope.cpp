/*
 * Gives a scene component its own container and finds the parent to build it under. Creation takes
 * the parent from FindParent, or else the root scope kept in one static setting, which a factory
 * fills on demand.
 */
#include "engine/di/lifetime_scope.h"

#include <string>

#include "engine/core/game_object.h"

namespace engine::di {
namespace {

struct RootSetting {
  std::function<LifetimeScope*()> factory;
  Ref<LifetimeScope> instance;
  bool making = false;  // the root being made asks for its own parent
};

RootSetting& Root() {
  static RootSetting setting;
  return setting;
}

}  // namespace

void LifetimeScope::SetRootScopeFactory(std::function<LifetimeScope*()> factory) {
  Root().factory = std::move(factory);
  Root().instance.Reset();
}

bool LifetimeScope::HasRootScope() { return static_cast<bool>(Root().factory); }

LifetimeScope* LifetimeScope::GetRootScope() {
  RootSetting& root = Root();
  if (LifetimeScope* live = root.instance.Get()) return live;
  // While the factory runs, the root it creates lands here too and gets null, so it builds without
  // a parent.
  if (!root.factory || root.making) return nullptr;
  root.making = true;
  LifetimeScope* made = nullptr;
  try {
    made = root.factory();
  } catch (...) {
    root.making = false;
    throw;
  }
  root.making = false;
  root.instance = made;
  return root.instance.Get();
}

void LifetimeScope::OnCreated() {
  Component::OnCreated();
  LifetimeScope* parent = FindParent();
  if (!engine::IsAlive(parent)) {
    parent = GetRootScope();
    // The factory may return the very scope being created.
    if (parent == this) parent = nullptr;
  }
  std::shared_ptr<Container> parentContainer;
  if (parent) {
    parentContainer = parent->GetContainer();
    if (!parentContainer || parentContainer->IsDisposed())
      throw InvalidOperationError("The parent scope of '" + GetGameObject()->Name() + "' has no container");
  }
  ContainerBuilder builder;
  Configure(builder);
  // Set before Build, so entry points can already read ParentScope while GetContainer is still
  // null.
  _parent = parent;
  _container = builder.Build(std::move(parentContainer));
}

void LifetimeScope::OnDestroyed() {
  Component::OnDestroyed();
  // Moved out first, so GetContainer is null to services being disposed.
  if (auto container = std::move(_container)) container->Dispose();
  _container.reset();
}

void LifetimeScope::Update() {
  // Copied: a tick may end this scope.
  if (auto container = _container) container->Tick();
}

}  // namespace engine::di
