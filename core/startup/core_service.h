#pragma once
#include <memory>

#include "core/mainfsm/main_game_fsm.h"

namespace core::startup {

// How every part of the game reaches the one main game state machine.
class ICoreService {
 public:
  virtual ~ICoreService() = default;
  // None until the start-up has made the machine.
  [[nodiscard]] virtual mainfsm::MainGameFSM* GameFSM() const = 0;
  virtual void SetGameFSM(std::shared_ptr<mainfsm::MainGameFSM> machine) = 0;
};

class CoreService final : public ICoreService {
 public:
  [[nodiscard]] mainfsm::MainGameFSM* GameFSM() const override { return _gameFSM.get(); }
  void SetGameFSM(std::shared_ptr<mainfsm::MainGameFSM> machine) override { _gameFSM = std::move(machine); }

 private:
  std::shared_ptr<mainfsm::MainGameFSM> _gameFSM;
};

}  // namespace core::startup
