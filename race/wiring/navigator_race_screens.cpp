#include "race/wiring/navigator_race_screens.h"

#include "core/level/level_data.h"
#include "ui/runtime/runtime_ui.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_type.h"

namespace race::wiring {

using contracts::RaceScreen;
using ui::screens::GlobalScreenType;
using ui::screens::LevelScreenType;
using ui::screens::ScreenType;

namespace {
// Every race-mode screen lands on one the interface has: the timed modes on the timer HUD,
// knock-out on the opponents' HUD.
ScreenType ScreenTypeOf(RaceScreen screen) {
  switch (screen) {
    case RaceScreen::RaceLoadingScreen: return GlobalScreenType::RaceLoadingScreen;
    case RaceScreen::LevelScreen: return LevelScreenType::LevelScreen;
    case RaceScreen::LevelPauseScreen: return LevelScreenType::LevelPauseScreen;
    case RaceScreen::PreFailScreen: return LevelScreenType::PreFailScreen;
    case RaceScreen::RaceCountdownScreen: return LevelScreenType::RaceCountdownScreen;
    case RaceScreen::RaceVictoryScreen: return LevelScreenType::RaceVictoryScreen;
    case RaceScreen::RaceDefeatScreen: return LevelScreenType::RaceDefeatScreen;
    case RaceScreen::FreeDriveScreen: return LevelScreenType::FreeDriveRaceScreen;
    case RaceScreen::ClassicRaceScreen:
    case RaceScreen::KnockOutScreen: return LevelScreenType::ClassicAIRaceScreen;
    case RaceScreen::BeatTheClockScreen:
    case RaceScreen::CatchAndBreakScreen:
    case RaceScreen::CheckpointChaseScreen:
    case RaceScreen::RiskItAllScreen:
    case RaceScreen::PaceKeeperScreen:
    case RaceScreen::TimeScoreScreen: break;
  }
  return LevelScreenType::TimeScoreRaceScreen;
}

bool ShowsLevel(RaceScreen screen) { return screen >= RaceScreen::RaceVictoryScreen; }
}  // namespace

void NavigatorRaceScreens::Show(RaceScreen screen) {
  ui::screens::ScreenData data;
  if (_level && ShowsLevel(screen)) {
    if (screen == RaceScreen::RaceVictoryScreen || screen == RaceScreen::RaceDefeatScreen) data = _level;
    else data = &_level->raceData;
  }
  ui::screens::ScreenNavigator::Show(ScreenTypeOf(screen), data);
}

void NavigatorRaceScreens::Hide(RaceScreen screen) { ui::screens::ScreenNavigator::Hide(ScreenTypeOf(screen)); }

void NavigatorRaceScreens::ShowPopupWithDelay(contracts::RacePopup popup, float showDelay, float hideDelay) {
  if (_popups) _popups(popup, showDelay, hideDelay);
}

void NavigatorRaceScreens::ShowToast(const std::string& text) { ui::runtime::RuntimeUI::ShowToast(text); }

}  // namespace race::wiring
