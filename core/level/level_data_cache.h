#pragma once
#include "engine/tasks/task.h"

namespace core::level {

// Loads the first two usable race series and every level they list, once, so that starting a
// level finds them loaded. Nothing releases them: they stay for the run.
class LevelDataCache {
 public:
  LevelDataCache() = delete;
  // Never fails: errors are logged. Started by the start-up sequence without awaiting.
  static engine::Task<> CacheAsync();
};

}  // namespace core::level
