#pragma once
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/di/container.h"
#include "engine/di/lifetime_scope.h"
#include "foundation/injection/scope_registry.h"

namespace foundation::injection {

// Services and scopes for code that is not injected, read from the active scopes on every call
// (nothing is cached). Failures never throw: the plain operations log and return empty, the Try
// operations return false quietly. Main thread only.
class ServiceLocator {
 public:
  ServiceLocator() = delete;

  // From the first active scope, in table order, that resolves T.
  template <class T>
  static std::shared_ptr<T> Resolve() {
    std::shared_ptr<T> out;
    if (!TryResolve<T>(out)) engine::Debug::LogError(NotFound<T>());
    return out;
  }
  template <class T>
  static bool TryResolve(std::shared_ptr<T>& out) {
    out.reset();
    const auto& slots = ScopeRegistry::ActiveLifetimeScopes().Slots();
    // By index: building a service may create a scope and grow the table.
    for (std::size_t i = 0; i < slots.size(); ++i) {
      engine::di::LifetimeScope* scope = slots[i].scope.Get();
      if (!scope || !scope->GetContainer()) continue;
      if (scope->GetContainer()->TryResolve<T>(out)) return true;
    }
    return false;
  }

  // From the given scope (and its parents) only.
  template <class T>
  static std::shared_ptr<T> ResolveFromScope(engine::Ref<engine::di::LifetimeScope> scope) {
    std::shared_ptr<T> out;
    if (!scope) engine::Debug::LogError("lifeTimeScope is null");
    if (!TryResolveFromScope<T>(scope, out)) engine::Debug::LogError(NotFound<T>());
    return out;
  }
  template <class T>
  static bool TryResolveFromScope(engine::Ref<engine::di::LifetimeScope> scope, std::shared_ptr<T>& out) {
    out.reset();
    if (!scope || !scope->GetContainer()) return false;
    return scope->GetContainer()->TryResolve<T>(out);
  }

  // The container of the active scope of class TScope.
  template <class TScope>
  static bool TryGetScopeContainer(std::shared_ptr<engine::di::Container>& out) {
    out.reset();
    TScope* scope = nullptr;
    if (!TryGetScope<TScope>(scope)) return false;
    out = scope->GetContainer();
    return out != nullptr;
  }
  // T from the active scope of class TScope (and, through its container, its parents).
  template <class TScope, class T>
  static bool TryResolveFromScopeType(std::shared_ptr<T>& out) {
    out.reset();
    std::shared_ptr<engine::di::Container> container;
    if (!TryGetScopeContainer<TScope>(container)) return false;
    return container->TryResolve<T>(out);
  }

  // The active scope of class TScope.
  template <class TScope>
  static bool TryGetScope(TScope*& out) {
    out = dynamic_cast<TScope*>(ScopeRegistry::ActiveLifetimeScopes().Find(ScopeTypeId::Of<TScope>()));
    return out != nullptr;
  }
  template <class TScope>
  static TScope* GetScope() {
    TScope* scope = nullptr;
    if (!TryGetScope<TScope>(scope))
      engine::Debug::LogError("Scope not found: " + std::string(engine::FullTypeName<TScope>()));
    return scope;
  }

 private:
  template <class T>
  static std::string NotFound() {
    return "Service not found for " + std::string(engine::FullTypeName<T>());
  }
};

}  // namespace foundation::injection
