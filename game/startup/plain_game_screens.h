#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/mainfsm/main_game_fsm.h"

namespace game::startup {

// The flow's screens: the interface's loading screens through the navigator (when their
// provider is there), an observer of each screen and progress step (the headless run prints
// them), and the garage's part of the main menu until the garage screen comes: the selected car
// on its spot, then the menu reported ready.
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

  // Shows the player's selected car at the garage's spawn point; the menu is ready after.
  static engine::Task<> ShowGarageCar(std::shared_ptr<bool> machineAlive, mainfsm::MainGameFSM* machine);

 private:
  void Note(const std::string& what) {
    if (onScreen) onScreen(what);
  }
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  bool _loadingShown = false;
  bool _raceLoadingShown = false;
};

}  // namespace game::startup
