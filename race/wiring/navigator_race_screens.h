#pragma once
#include <functional>

#include "engine/core/event.h"

#include "race/contracts/race_services.h"

namespace core::level {
class LevelData;
}

namespace race::wiring {

// The race's screens through the screen navigator, its toasts through the runtime UI.
class NavigatorRaceScreens : public contracts::IRaceScreens {
 public:
  using PopupHandler = std::function<void(contracts::RacePopup, float showDelay, float hideDelay)>;

  // The level is handed to the screens that show it (race-mode, victory, defeat); it must
  // outlive this object. Popups go to the handler (none: not shown).
  explicit NavigatorRaceScreens(const core::level::LevelData* level, PopupHandler popups = {})
      : _level(level), _popups(std::move(popups)) {
    RelayPreFailButtons();
  }

  // The level of the race now starting.
  void SetLevel(const core::level::LevelData* level) { _level = level; }
  // Screens whose provider is not loaded are left out quietly instead of logged as missing:
  // the race goes on without them.
  bool skipScreensWithoutProvider = false;

  void Show(contracts::RaceScreen screen) override;
  void Hide(contracts::RaceScreen screen) override;
  void ShowPopupWithDelay(contracts::RacePopup popup, float showDelay, float hideDelay) override;
  void ShowToast(const std::string& text) override;

 private:
  // The pre-fail screen's presses reach the race's pre-fail state, which listens while active.
  void RelayPreFailButtons();

  const core::level::LevelData* _level;
  PopupHandler _popups;
  engine::Subscription _preFailGiveUp;
  engine::Subscription _preFailContinue;
};

}  // namespace race::wiring
