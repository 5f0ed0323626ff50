/*
 * Puts this library's content classes into the process-wide type registry in a single call, made
 * by the test fixtures before they use them.
 */
#include "ui/common/types.h"

#include "engine/serialization/type_registry.h"
#include "ui/common/dummy_screen_race.h"
#include "ui/common/safe_area.h"
#include "ui/common/ui_text_container.h"

namespace ui::common {

void RegisterCommonTypes() {
  engine::serialization::TypeRegistry::Instance().RegisterAll<SafeArea, DummyScreenRace, UITextContainer>();
}

}  // namespace ui::common
