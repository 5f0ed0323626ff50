#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/mainfsm/main_game_fsm.h"

namespace core::startup {

// The flow's screens before the interface's navigator is installed: no pictures. The loading
// screens forward progress to the observer; the main menu's garage part shows the selected
// car on its spot and then reports the menu ready, as the garage screen does.
class PlainGameScreens final : public mainfsm::IGameScreens {
 public:
  // Told of each screen shown or hidden and of each progress step.
  std::function<void(const std::string&)> onScreen;
  std::function<void(float)> onProgress;

  void ShowMenuLoadingScreen() override;
  void HideMenuLoadingScreen() override;
  void ShowRaceLoadingScreen(const std::shared_ptr<level::LevelStartContext>& context) override;
  void ShowMainMenuScreen(mainfsm::MainGameFSM& machine) override;
  void HideMainMenuScreen() override;

  // Shows the player's selected car at the garage's spawn point; the menu is ready after.
  static engine::Task<> ShowGarageCar(std::shared_ptr<bool> machineAlive, mainfsm::MainGameFSM* machine);

 private:
  void InstallProgress();
  void Note(const std::string& what) {
    if (onScreen) onScreen(what);
  }
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace core::startup
