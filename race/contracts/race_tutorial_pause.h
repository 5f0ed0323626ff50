#pragma once
#include "engine/tasks/task.h"

namespace race::contracts {

// The race as a tutorial step sees it: a step freezes the running race behind it (the race
// machine's tutorial pause state, without a screen) and lets it go again. Resolved from the
// level's scope.
class IRaceTutorialPause {
 public:
  virtual ~IRaceTutorialPause() = default;
  // Completes once the race machine has entered its tutorial pause (at once when it refuses).
  virtual engine::Task<> EnterTutorialPauseAsync() = 0;
  // Back to the state before the tutorial pause; nothing when the race is not in it.
  virtual void ResumeFromTutorialPause() = 0;
  [[nodiscard]] virtual bool IsInTutorialPause() const = 0;
};

}  // namespace race::contracts
