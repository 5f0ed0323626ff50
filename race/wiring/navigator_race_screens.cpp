#include "race/wiring/navigator_race_screens.h"

#include "core/level/level_data.h"
#include "race/states/race_pre_fail_state.h"
#include "ui/screens/main_menu_screens.h"
#include "ui/runtime/runtime_ui.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_type.h"

namespace race::wiring {

using contracts::RaceScreen;
using ui::screens::GlobalScreenType;
using ui::screens::LevelScreenType;
using ui::screens::ScreenType;

namespace {
core::level::RaceType CoreTypeOf(RaceScreen screen) {
  using core::level::RaceType;
  switch (screen) {
    case RaceScreen::BeatTheClockScreen: return RaceType::BeatTheClock;
    case RaceScreen::CatchAndBreakScreen: return RaceType::CatchAndBreak;
    case RaceScreen::CheckpointChaseScreen: return RaceType::CheckpointChase;
    case RaceScreen::RiskItAllScreen: return RaceType::RiskItAll;
    case RaceScreen::PaceKeeperScreen: return RaceType::PaceKeeper;
    case RaceScreen::ClassicRaceScreen: return RaceType::ClassicRace;
    case RaceScreen::KnockOutScreen: return RaceType::KnockOut;
    case RaceScreen::TimeScoreScreen: return RaceType::TimeScore;
    default: return RaceType::FreeDrive;
  }
}

ScreenType ScreenTypeOf(RaceScreen screen) {
  switch (screen) {
    case RaceScreen::RaceLoadingScreen: return GlobalScreenType::RaceLoadingScreen;
    case RaceScreen::LevelScreen: return LevelScreenType::LevelScreen;
    case RaceScreen::LevelPauseScreen: return LevelScreenType::LevelPauseScreen;
    case RaceScreen::PreFailScreen: return LevelScreenType::PreFailScreen;
    case RaceScreen::RaceCountdownScreen: return LevelScreenType::RaceCountdownScreen;
    case RaceScreen::RaceVictoryScreen: return LevelScreenType::RaceVictoryScreen;
    case RaceScreen::RaceDefeatScreen: return LevelScreenType::RaceDefeatScreen;
    default: break;
  }
  // The race-mode screens: the navigator's own mapping of race types.
  return ui::screens::ScreenNavigator::ResultScreenFor(CoreTypeOf(screen));
}

bool ShowsLevel(RaceScreen screen) { return screen >= RaceScreen::RaceVictoryScreen; }
}  // namespace

void NavigatorRaceScreens::RelayPreFailButtons() {
  using ui::screens::PreFailScreen;
  _preFailGiveUp = PreFailScreen::OnFailButtonClicked.SubscribeScoped(
      [] { states::PreFailScreenEvents::OnFailButtonClicked.Invoke(); });
  _preFailContinue = PreFailScreen::OnRewardButtonClicked.SubscribeScoped(
      [] { states::PreFailScreenEvents::OnRewardButtonClicked.Invoke(); });
}

void NavigatorRaceScreens::Show(RaceScreen screen) {
  const ScreenType type = ScreenTypeOf(screen);
  if (skipScreensWithoutProvider && !ui::screens::ScreenNavigator::FindProvider(type.Category())) return;
  ui::screens::ScreenData data;
  if (_level && ShowsLevel(screen)) {
    if (screen == RaceScreen::RaceVictoryScreen || screen == RaceScreen::RaceDefeatScreen) data = _level;
    else data = &_level->raceData;
  }
  ui::screens::ScreenNavigator::Show(type, data);
}

void NavigatorRaceScreens::Hide(RaceScreen screen) {
  const ScreenType type = ScreenTypeOf(screen);
  if (skipScreensWithoutProvider && !ui::screens::ScreenNavigator::FindProvider(type.Category())) return;
  ui::screens::ScreenNavigator::Hide(type);
}

void NavigatorRaceScreens::ShowPopupWithDelay(contracts::RacePopup popup, float showDelay, float hideDelay) {
  if (_popups) _popups(popup, showDelay, hideDelay);
}

void NavigatorRaceScreens::ShowToast(const std::string& text) { ui::runtime::RuntimeUI::ShowToast(text); }

}  // namespace race::wiring
