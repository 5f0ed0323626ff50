/*
 * Registers the popup component classes with the type registry in one call; a new class must join
 * the list to be registered with them.
 */
#include "ui/popups/types.h"

#include "engine/serialization/type_registry.h"
#include "ui/popups/objective_popup.h"
#include "ui/popups/popup_provider.h"
#include "ui/popups/race_popups.h"

namespace ui::popups {

void RegisterPopupsTypes() {
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<PopupProvider, HighSpeedPopup, HurryUpPopup, WarningTimerPopup, TargetScoreInfoPopup,
                   ScoreComboPopup, ObjectiveCard, ObjectivePopup>();
}

}  // namespace ui::popups
