/*
 * Hands the five component classes of this library to the shared type registry in one call; the
 * test fixtures do this before creating their objects.
 */
#include "ui/widgets/types.h"

#include "engine/serialization/type_registry.h"
#include "ui/widgets/searchable_dropdown.h"
#include "ui/widgets/settings_widgets.h"
#include "ui/widgets/small_utilities.h"

namespace ui::widgets {

void RegisterWidgetsTypes() {
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<CustomizableSettingsItem, HorizontalDomainUpDownWithDropdown, SearchableDropdown,
                   MultiPurposeDataHolderBehaviour, ButtonAlphaAdjuster>();
}

}  // namespace ui::widgets
