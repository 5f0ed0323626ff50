#pragma once
#include <memory>

#include "core/level/runtime/level_flow.h"
#include "game/mainfsm/main_game_fsm.h"

namespace game::startup {

// How every part of the game reaches the one main game state machine.
class ICoreService {
 public:
  virtual ~ICoreService() = default;
  // None until the start-up has made the machine.
  [[nodiscard]] virtual mainfsm::MainGameFSM* GameFSM() const = 0;
  virtual void SetGameFSM(std::shared_ptr<mainfsm::MainGameFSM> machine) = 0;
};

// Also the level flow a running level asks for restarts and the next level; before the machine
// exists there is no level and every load answers false.
class CoreService final : public ICoreService, public core::level::ILevelFlow {
 public:
  [[nodiscard]] mainfsm::MainGameFSM* GameFSM() const override { return _gameFSM.get(); }
  void SetGameFSM(std::shared_ptr<mainfsm::MainGameFSM> machine) override { _gameFSM = std::move(machine); }

  [[nodiscard]] std::shared_ptr<core::level::LevelStartContext> CurrentLevelContext() const override {
    return _gameFSM ? _gameFSM->CurrentLevelContext : nullptr;
  }
  [[nodiscard]] engine::Task<bool> LoadLevel(std::shared_ptr<core::level::LevelStartContext> context,
                                             core::level::LevelStartType startType) override {
    if (!_gameFSM) return engine::FromResult(false);
    return _gameFSM->LoadLevel(std::move(context), startType);
  }
  [[nodiscard]] engine::Task<bool> LoadNextLevel() override {
    if (!_gameFSM) return engine::FromResult(false);
    return _gameFSM->LoadNextLevel();
  }
  [[nodiscard]] engine::Task<> LoadMainMenu() override {
    if (!_gameFSM) return engine::CompletedTask();
    return _gameFSM->LoadMainMenu();
  }

 private:
  std::shared_ptr<mainfsm::MainGameFSM> _gameFSM;
};

}  // namespace game::startup
