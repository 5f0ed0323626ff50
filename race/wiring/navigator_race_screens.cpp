/*
 * Turns the race's screen, popup and toast requests into calls on the screen navigator, the popup
 * provider and the runtime UI. Show and Hide first map the race's screen to a navigator screen
 * type, then may drop the request when no loaded provider has that screen. The last race-mode
 * screen shown is remembered in _modeScreen, so the unload handler can take it down without being
 * told which one it was. Pre-fail button presses travel the other way, from the UI's events to
 * those of the race state.
 */
#include "race/wiring/navigator_race_screens.h"

#include "core/level/level_data.h"
#include "race/contracts/race_events.h"
#include "race/states/race_pre_fail_state.h"
#include "ui/screens/main_menu_screens.h"
#include "ui/popups/objective_popup.h"
#include "ui/popups/popup_provider.h"
#include "ui/runtime/runtime_ui.h"
#include "ui/screens/screen_navigator.h"
#include "ui/screens/screen_provider.h"
#include "ui/screens/screen_provider_container.h"
#include "ui/screens/screen_type.h"

namespace race::wiring {

using contracts::RaceScreen;
using ui::screens::GlobalScreenType;
using ui::screens::LevelScreenType;
using ui::screens::ScreenType;

namespace {
// Screens not listed, FreeDriveScreen among them, come out as FreeDrive, so a new mode screen
// without its own case here would be treated as free drive.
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

// The loading screen comes from the global enumeration and the other listed ones from the level's.
// The category of the result then decides which provider is searched.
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

// Depends on the order of the enumeration: RaceVictoryScreen and everything after it get level
// data. Of the screens before it only LevelScreen does, and the rest open with empty data.
bool ShowsLevel(RaceScreen screen) {
  return screen >= RaceScreen::RaceVictoryScreen || screen == RaceScreen::LevelScreen;
}

// Left out quietly: no provider for the screen's category, or one without that screen.
bool Missing(const ScreenType& type) {
  ui::screens::ScreenProvider* provider = ui::screens::ScreenNavigator::FindProvider(type.Category());
  return !provider || !provider->FindScreen(type);
}

// Null covers both a missing provider and a provider without the screen, so callers test one
// pointer.
ui::screens::ScreenBase* Find(const ScreenType& type) {
  ui::screens::ScreenProvider* provider = ui::screens::ScreenNavigator::FindProvider(type.Category());
  return provider ? provider->FindScreen(type) : nullptr;
}

// Silent without a listener, and also when the screen can't be found, so a request no provider
// could meet is not reported as shown.
void Tell(const ScreenType& type, const char* what) {
  if (NavigatorRaceScreens::onScreen && Find(type)) NavigatorRaceScreens::onScreen(type.EnumName() + " " + what);
}

// Needs the race-mode screens to stay last in the enumeration. A screen added after them would be
// remembered as a mode screen and hidden on unload.
bool IsModeScreen(RaceScreen screen) { return screen >= RaceScreen::FreeDriveScreen; }
}  // namespace

void NavigatorRaceScreens::EnsureLevelScreens(engine::Transform* parent) {
  if (ui::screens::ScreenNavigator::FindProvider("LevelScreenType")) return;
  const auto* container = ui::screens::ScreenProviderContainer::Instance();
  // With no container or no template there is nothing to instantiate, and the level screens simply
  // stay absent.
  if (!container || container->levelScreenProvider.empty()) return;
  ui::screens::ScreenProviderContainer::InstantiateProvider(container->levelScreenProvider, parent);
}

void NavigatorRaceScreens::RelayPreFailButtons() {
  using ui::screens::PreFailScreen;
  // Both relays are tied to subscriptions kept in members, so they last as long as this object
  // does.
  _preFailGiveUp = PreFailScreen::OnFailButtonClicked.SubscribeScoped(
      [] { states::PreFailScreenEvents::OnFailButtonClicked.Invoke(); });
  _preFailContinue = PreFailScreen::OnRewardButtonClicked.SubscribeScoped(
      [] { states::PreFailScreenEvents::OnRewardButtonClicked.Invoke(); });
}

void NavigatorRaceScreens::Show(RaceScreen screen) {
  const ScreenType type = ScreenTypeOf(screen);
  // With the flag off, the request goes on to the navigator even when the screen is missing.
  if (skipScreensWithoutProvider && Missing(type)) return;
  ui::screens::ScreenData data;
  if (_level && ShowsLevel(screen)) {
    // Victory and defeat get the whole level, the others only its race data. Both are pointers
    // into _level, and a null level leaves the data empty.
    if (screen == RaceScreen::RaceVictoryScreen || screen == RaceScreen::RaceDefeatScreen) data = _level;
    else data = &_level->raceData;
  }
  ui::screens::ScreenNavigator::Show(type, data);
  Tell(type, "shown");
  // Only one mode screen is remembered: showing a second replaces the record without hiding the
  // first.
  if (IsModeScreen(screen)) _modeScreen = type;
}

NavigatorRaceScreens::NavigatorRaceScreens(const core::level::LevelData* level, PopupHandler popups)
    : _level(level), _popups(std::move(popups)) {
  RelayPreFailButtons();
  // An unloaded race takes its race-mode screen down (the screen closes itself too); said here
  // so the hide is told like every other.
  _unloaded = contracts::RaceEvents::OnRaceUnloaded.SubscribeScoped([this] {
    if (!_modeScreen) return;
    // Copied out first, because reset() destroys the stored value that the lines below still need.
    const ScreenType type = *_modeScreen;
    _modeScreen.reset();
    // A screen that has already closed itself is neither hidden again nor told.
    if (ui::screens::ScreenBase* s = Find(type); s && s->IsOpen()) {
      ui::screens::ScreenNavigator::Hide(type);
      Tell(type, "hidden");
    }
  });
}

void NavigatorRaceScreens::Hide(RaceScreen screen) {
  const ScreenType type = ScreenTypeOf(screen);
  if (skipScreensWithoutProvider && Missing(type)) return;
  // Told only when it was up: the race hides some screens on more than one way out.
  ui::screens::ScreenBase* shown = Find(type);
  // Read before the navigator hides the screen, since afterwards it would no longer tell whether
  // it had been up.
  const bool wasOpen = shown && shown->IsOpen();
  ui::screens::ScreenNavigator::Hide(type);
  if (wasOpen) Tell(type, "hidden");
  // Leaves the unload handler nothing to do once a mode screen was hidden here.
  if (IsModeScreen(screen)) _modeScreen.reset();
}

void NavigatorRaceScreens::ShowPopupWithDelay(contracts::RacePopup popup, float showDelay, float hideDelay) {
  // A handler, when set, takes every popup, and the popup provider is not asked at all.
  if (_popups) {
    _popups(popup, showDelay, hideDelay);
    return;
  }
  ui::popups::PopupData data;
  // Only the objective popup carries data. Its result is null while the race runs or when no
  // finishedResult function is set.
  if (popup == contracts::RacePopup::ObjectivePopup)
    data = ui::popups::ObjectivePopupData{_level ? &_level->raceData : nullptr,
                                          finishedResult ? finishedResult() : nullptr};
  // The cast goes by number, so RacePopup and PopupType must keep equal values for the same popup.
  ui::popups::ShowPopupWithDelayIfAny(static_cast<ui::popups::PopupType>(popup), showDelay, hideDelay, data);
}

void NavigatorRaceScreens::ShowToast(const std::string& text) { ui::runtime::RuntimeUI::ShowToast(text); }

}  // namespace race::wiring
