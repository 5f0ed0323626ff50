/*
 * Enters the screen and panel content classes in the shared type registry, after the panel types
 * from the neighbouring library.
 */
#include "ui/screens/types.h"

#include "engine/serialization/type_registry.h"
#include "ui/panels/types.h"
#include "ui/screens/blur_background.h"
#include "ui/screens/slider_fill.h"
#include "ui/screens/currency_display_panel.h"
#include "ui/screens/level_pause_screen.h"
#include "ui/screens/loading_screens.h"
#include "ui/screens/main_menu_screens.h"
#include "ui/screens/race_loading_screen.h"
#include "ui/screens/race_result_screens.h"
#include "ui/screens/screen_provider.h"
#include "ui/screens/screen_provider_container.h"

namespace ui::screens {

void RegisterScreensTypes() {
  // The screens' templates hold the panels.
  ui::panels::RegisterPanelsTypes();
  // The list is written by hand: a new content class of this library has to be added here, or this
  // call will not register it.
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<GarageScreenProvider, GlobalScreenProvider, LevelScreenProvider, MenuLoadingScreen,
                   RaceLoadingScreen, GoalRewardPanel, CurrencyDisplayPanel, MainMenuScreen, PreFailScreen,
                   DefeatHintPanel, RaceDefeatScreen, RaceVictoryScreen, SettingsButtonSelectionGroup, LevelPauseScreen,
                   BlurBackground, SliderFill, ScreenProviderContainer>();
}

}  // namespace ui::screens
