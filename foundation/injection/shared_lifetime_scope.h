#pragma once
#include "foundation/injection/lifetime_scope_wrapper.h"

namespace foundation::injection {

// Registers nothing: made under the main-menu or level scope so that scene components, which
// always ask for this scope, are injected from whichever of the two is loaded.
class SharedLifetimeScope final : public LifetimeScopeWrapper<SharedLifetimeScope> {};

}  // namespace foundation::injection

ENGINE_TYPE_NAME(foundation::injection::SharedLifetimeScope, "Foundation.Injection.SharedLifetimeScope");
