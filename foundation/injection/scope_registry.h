#pragma once
#include <cstddef>

#include "engine/di/lifetime_scope.h"
#include "engine/tasks/awaiters.h"
#include "engine/tasks/task.h"
#include "foundation/injection/active_scope_table.h"
#include "foundation/injection/scope_injectable.h"
#include "foundation/injection/scope_type_id.h"

namespace foundation::injection {

// Where injectable components and scopes meet (main thread only). A component announces itself
// with its scope class; it is injected at once when such a scope is active, and again by every
// scope of that class that becomes active later, until the component is withdrawn.
class ScopeRegistry {
 public:
  ScopeRegistry() = delete;

  // Announces a scene component; injects it now if a scope of its class is active.
  static void RegisterForInjection(IScopeInjectable& component);
  // Withdraws the component from every waiting list.
  static void UnregisterFromInjection(IScopeInjectable& component);
  // Completes once a scope of class TScope is active (at once when it already is).
  template <class TScope>
  static engine::Task<> AwaitScopeRegistered();

  [[nodiscard]] static bool IsVerboseLogging();
  static void SetVerboseLogging(bool verbose);

  // The active scope of each scope class, in resolution order.
  [[nodiscard]] static const ActiveScopeTable& ActiveLifetimeScopes();
  // How many components wait under the scope class (destroyed ones included until withdrawn).
  [[nodiscard]] static std::size_t PendingCount(const ScopeTypeId& type);

  // For LifetimeScopeWrapper: injects the components waiting for the scope's class, then makes
  // the scope the active one of its class.
  static void ActivateScope(const ScopeTypeId& type, engine::di::LifetimeScope& scope);
  // For LifetimeScopeWrapper: removes the class's entry while it still names this scope.
  static void DeactivateScope(const ScopeTypeId& type, engine::di::LifetimeScope& scope);
};

template <class TScope>
engine::Task<> ScopeRegistry::AwaitScopeRegistered() {
  const ScopeTypeId type = ScopeTypeId::Of<TScope>();
  while (!ActiveLifetimeScopes().Contains(type)) co_await engine::WaitForEndOfFrame();
}

}  // namespace foundation::injection
