/*
 * Enters the tutorial popup components in the engine's type registry through a single function.
 */
#include "ui/tutorial_popups/types.h"

#include "engine/serialization/type_registry.h"
#include "ui/tutorial_popups/tutorial_character.h"
#include "ui/tutorial_popups/tutorial_popup_references.h"
#include "ui/tutorial_popups/tutorial_popups.h"

namespace ui::tutorial_popups {

// Each popup alias is a separate template instance and needs its own entry; a new popup type must
// be added to this list as well.
void RegisterTutorialPopupsTypes() {
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<TutorialCharacter, WelcomePopUp, ManualArrowExplanationPopup, AutoGasArrow2ExplanationPopup,
                   OvertakeExplanationPopup, AutoGasArrowExplanationPopup, AutoGasArrow3ExplanationPopup,
                   AutoGasSwerveExplanationPopup, ControllerSelectPopup, TutorialPopupReferences>();
}

}  // namespace ui::tutorial_popups
