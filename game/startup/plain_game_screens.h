#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "game/mainfsm/main_game_fsm.h"
#include "ui/garage/garage_vehicle_selector_screen.h"
#include "ui/screens/screen_provider.h"

namespace game::startup {

// The flow's screens: the interface's loading screens through the navigator (when their
// provider is there), an observer of each screen and progress step (the headless run prints
// them), and the garage's screens: the car picker, on the garage scene, with the game behind it
// (the cars on the spot, the menu-ready flag, the way into the next race), and beside it the
// main menu screen (the coins, the version, the community button) from content.
class PlainGameScreens final : public mainfsm::IGameScreens {
 public:
  // Told of each screen shown or hidden and of each progress step.
  std::function<void(const std::string&)> onScreen;
  std::function<void(float)> onProgress;

  void ShowMenuLoadingScreen() override;
  void HideMenuLoadingScreen() override;
  void ShowRaceLoadingScreen(const std::shared_ptr<core::level::LevelStartContext>& context) override;
  void ShowMainMenuScreen(mainfsm::MainGameFSM& machine) override;
  void HideMainMenuScreen() override;
  void ReportProgress(float progress) override;

  // The garage's car picker while the main menu is up, else none.
  [[nodiscard]] ui::garage::GarageVehicleSelectorScreen* Garage() const { return _garage.Get(); }

 private:
  void Note(const std::string& what) {
    if (onScreen) onScreen(what);
  }
  engine::Ref<ui::garage::GarageVehicleSelectorScreen> _garage;
  engine::Ref<ui::screens::ScreenProvider> _menuScreens;
  bool _loadingShown = false;
  bool _raceLoadingShown = false;
};

}  // namespace game::startup
