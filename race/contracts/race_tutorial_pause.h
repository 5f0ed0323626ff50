#pragma once
#include "engine/tasks/task.h"

namespace race::contracts {

// The race as a tutorial step sees it: a step freezes the running race behind it (the race
// machine's tutorial pause state, without a screen). Resolved from the level's scope.
class IRaceTutorialPause {
 public:
  virtual ~IRaceTutorialPause() = default;
  // Completes once the race machine has entered its tutorial pause (at once when it refuses).
  virtual engine::Task<> EnterTutorialPauseAsync() = 0;
};

}  // namespace race::contracts
