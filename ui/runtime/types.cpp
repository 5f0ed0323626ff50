/*
 * Adds the settings asset and the behaviour classes to the shared type registry; a new content
 * class has to join this list to be known there.
 */
#include "ui/runtime/types.h"

#include "engine/serialization/type_registry.h"
#include "ui/runtime/popups.h"
#include "ui/runtime/runtime_behaviours.h"
#include "ui/runtime/runtime_ui_settings.h"

namespace ui::runtime {

void RegisterRuntimeTypes() {
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<RuntimeUISettings, BlockScreenBehaviour, FullScreenLoadingBehaviour, ToastBehaviour,
                   PopupButtonBehaviour, DynamicPopupBehaviour>();
}

}  // namespace ui::runtime
