#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "race/contracts/race_records.h"
#include "race/contracts/race_services.h"
#include "ui/screens/screen_type.h"

namespace core::level {
class LevelData;
}
namespace engine {
class Transform;
}

namespace race::wiring {

// The race's screens through the screen navigator, its toasts through the runtime UI.
class NavigatorRaceScreens : public contracts::IRaceScreens {
 public:
  using PopupHandler = std::function<void(contracts::RacePopup, float showDelay, float hideDelay)>;

  // The level is handed to the screens that show it (race-mode, victory, defeat); it must
  // outlive this object. Popups go to the handler (none: to the level's popup provider, when
  // one is up).
  explicit NavigatorRaceScreens(const core::level::LevelData* level, PopupHandler popups = {});

  // The level of the race now starting.
  void SetLevel(const core::level::LevelData* level) { _level = level; }
  // Screens whose provider is not loaded, or whose provider lacks them, are left out quietly
  // instead of logged as missing: the race goes on without them.
  bool skipScreensWithoutProvider = false;

  // Makes the level's screens (and its popups) from the level provider template under the
  // parent, unless a level provider is up already.
  static void EnsureLevelScreens(engine::Transform* parent);
  // The finished race's result, or none while it runs: the objective popup shows the
  // objectives before the race and their outcome after it.
  std::function<const contracts::RaceResultData*()> finishedResult;
  // Told "<Name> shown" or "<Name> hidden" for every screen of the race that is shown or hidden.
  static inline std::function<void(const std::string&)> onScreen;

  void Show(contracts::RaceScreen screen) override;
  void Hide(contracts::RaceScreen screen) override;
  void ShowPopupWithDelay(contracts::RacePopup popup, float showDelay, float hideDelay) override;
  void ShowToast(const std::string& text) override;

 private:
  // The pre-fail screen's presses reach the race's pre-fail state, which listens while active.
  void RelayPreFailButtons();

  const core::level::LevelData* _level;
  PopupHandler _popups;
  std::optional<ui::screens::ScreenType> _modeScreen;
  engine::Subscription _unloaded;
  engine::Subscription _preFailGiveUp;
  engine::Subscription _preFailContinue;
};

}  // namespace race::wiring
