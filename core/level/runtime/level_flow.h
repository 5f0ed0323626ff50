#pragma once
#include <memory>

#include "core/level/runtime/level_start_context.h"
#include "engine/tasks/task.h"

namespace core::level {

// The main game flow's level loads, as a running level asks for them (restart, next level).
// The core service answers it with the main game state machine.
class ILevelFlow {
 public:
  virtual ~ILevelFlow() = default;
  // The context of the level being played, or none.
  [[nodiscard]] virtual std::shared_ptr<LevelStartContext> CurrentLevelContext() const = 0;
  [[nodiscard]] virtual engine::Task<bool> LoadLevel(std::shared_ptr<LevelStartContext> context,
                                                     LevelStartType startType) = 0;
  [[nodiscard]] virtual engine::Task<bool> LoadNextLevel() = 0;
  // Leaves the level for the main menu.
  [[nodiscard]] virtual engine::Task<> LoadMainMenu() = 0;
};

}  // namespace core::level
