#include "ui/screens/types.h"

#include "engine/serialization/type_registry.h"
#include "ui/screens/loading_screens.h"
#include "ui/screens/screen_provider.h"
#include "ui/screens/screen_provider_container.h"

namespace ui::screens {

void RegisterScreensTypes() {
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<GarageScreenProvider, GlobalScreenProvider, LevelScreenProvider, MenuLoadingScreen,
                   ScreenProviderContainer>();
}

}  // namespace ui::screens
