#pragma once
#include "foundation/injection/injectable_component_base.h"
#include "foundation/injection/shared_lifetime_scope.h"

namespace foundation::injection {

// The base of most injectable scene components: injected from the shared scope.
class InjectableComponent : public InjectableComponentBase<SharedLifetimeScope> {};

}  // namespace foundation::injection
