#pragma once
#include <optional>

#include "engine/core/component.h"
#include "engine/di/resolver.h"
#include "foundation/injection/scope_injectable.h"
#include "foundation/injection/scope_registry.h"

namespace foundation::injection {

// Base of components that receive services from the scopes of class TScope: announced when
// created, withdrawn when destroyed. Subclasses override Inject to take their services, and call
// the base first when they override OnCreated or OnDestroyed.
template <class TScope>
class InjectableComponentBase : public engine::Component, public IScopeInjectable {
 public:
  std::optional<ScopeTypeId> ScopeType() override {
    if (!_scopeType) _scopeType = ScopeTypeId::Of<TScope>();
    return _scopeType;
  }
  void Inject(engine::di::IObjectResolver& resolver) override { (void)resolver; }

 protected:
  void OnCreated() override {
    engine::Component::OnCreated();
    ScopeRegistry::RegisterForInjection(*this);
  }
  void OnDestroyed() override {
    engine::Component::OnDestroyed();
    ScopeRegistry::UnregisterFromInjection(*this);
  }

 private:
  std::optional<ScopeTypeId> _scopeType;
};

}  // namespace foundation::injection
