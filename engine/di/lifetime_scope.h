#pragma once
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/di/container.h"

namespace engine::di {

// A scope as a scene component: its container is built when the component is created (from
// Configure, under the parent FindParent names, else under the root scope), its entry points
// are ticked in Update, and the container is disposed when the component is destroyed.
class LifetimeScope : public Component {
 public:
  // Null before the scope is created, when its build failed, and once it is destroyed.
  [[nodiscard]] const std::shared_ptr<Container>& GetContainer() const { return _container; }
  // The scope whose container is this one's parent, while it lives.
  [[nodiscard]] LifetimeScope* ParentScope() const { return _parent.Get(); }

  // The root scope setting: the factory returns the live root scope, making it when needed.
  // Scopes built without a parent of their own hang under it. Null clears the setting.
  static void SetRootScopeFactory(std::function<LifetimeScope*()> factory);
  [[nodiscard]] static bool HasRootScope();
  // The live root scope (made through the factory when none is known), or null without a setting.
  [[nodiscard]] static LifetimeScope* GetRootScope();

 protected:
  // The scope's registrations.
  virtual void Configure(ContainerBuilder& builder) { (void)builder; }
  // The parent asked for while the container is built; null means the root scope.
  virtual LifetimeScope* FindParent() { return nullptr; }

  void OnCreated() override;
  void OnDestroyed() override;
  void Update() override;

 private:
  std::shared_ptr<Container> _container;
  Ref<LifetimeScope> _parent;
};

}  // namespace engine::di
