#pragma once
#include <optional>
#include <string_view>

#include "engine/di/resolver.h"
#include "foundation/injection/scope_type_id.h"

namespace foundation::injection {

// A scene component injected by the scopes of one scope class. Components that cannot derive
// from InjectableComponentBase implement it, call ScopeRegistry::RegisterForInjection when
// created and UnregisterFromInjection when destroyed; Inject receives the scope's services.
class IScopeInjectable : public engine::di::IInjectable {
 public:
  // The scope class whose container injects this component; none: never injected.
  virtual std::optional<ScopeTypeId> ScopeType() = 0;
  // The class's dotted name in the verbose injection log; empty unless a class tells it.
  [[nodiscard]] virtual std::string_view InjectableTypeName() const { return {}; }
};

}  // namespace foundation::injection
