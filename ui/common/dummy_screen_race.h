#pragma once
#include "engine/core/type_name.h"
#include "foundation/injection/injectable_component.h"

namespace ui::common {

// An empty injectable placeholder of test scenes.
class DummyScreenRace final : public foundation::injection::InjectableComponent {
 public:
  ENGINE_CLONEABLE(DummyScreenRace)
};

}  // namespace ui::common

ENGINE_TYPE_NAME(ui::common::DummyScreenRace, "UI.Common.DummyScreenRace");
