#pragma once
#include "engine/tasks/task.h"

namespace race::contracts {

// The settings the pause screen changes that take effect in the game's services at once.
class IRacePauseSettings {
 public:
  virtual ~IRacePauseSettings() = default;
  virtual void SetMusicVolume(float volume) = 0;
  virtual void SetSoundVolume(float volume) = 0;
  virtual void SetHapticsEnabled(bool enabled) = 0;
  // Applies a graphics level's preset (0 Low .. 3 Ultra); fails by throwing.
  virtual engine::Task<> ChangeGraphicsAsync(int level) = 0;
  // Makes the touch controls re-read the saved controller type.
  virtual void ReapplyControllerType() = 0;
};

}  // namespace race::contracts
