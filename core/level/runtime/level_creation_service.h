#pragma once
#include <memory>

#include "core/level/runtime/level_start_context.h"
#include "engine/core/type_name.h"
#include "engine/tasks/task.h"

namespace core::level {

// Decides which level is played next and builds its start context. Holds nothing between calls.
// A position outside the lists, or a series or level that does not load, fails the task: a
// context always carries its level.
class LevelCreationService {
 public:
  engine::Task<std::shared_ptr<LevelStartContext>> CreateProgressionLevel();
  engine::Task<std::shared_ptr<LevelStartContext>> CreateDebugLevel(int seriesIndex, int levelIndex);
  engine::Task<std::shared_ptr<LevelStartContext>> CreateTutorialLevel(int levelIndex);
  engine::Task<std::shared_ptr<LevelStartContext>> CreateFollowingLevel(std::shared_ptr<LevelStartContext> context);

  // Position in the container's list of the loop or tutorial series; -1 when there is none.
  [[nodiscard]] static int LoopSeriesIndex();
  [[nodiscard]] static int TutorialSeriesIndex();

 private:
  engine::Task<std::shared_ptr<LevelStartContext>> CreateLevelFromIndex(int seriesIndex, int levelIndex);
};

}  // namespace core::level

ENGINE_TYPE_NAME(core::level::LevelCreationService, "Core.Level.LevelCreationService");
