#pragma once
#include <memory>

#include "engine/haptics/haptics.h"
#include "services/contracts/haptic_type.h"
#include "services/contracts/settings_source.h"

namespace services::audio {

using contracts::HapticType;

// Vibrations, only while the player's vibration setting is on.
class IHapticFeedbackService {
 public:
  virtual ~IHapticFeedbackService() = default;
  // Light, medium or heavy impact, where the device can vibrate.
  virtual void PlayHaptic(HapticType type) = 0;
  virtual void PlayPreset(engine::haptics::HapticPreset preset) = 0;
  virtual void SetHapticsEnabled(bool enabled) = 0;
};

class HapticFeedbackService final : public IHapticFeedbackService {
 public:
  explicit HapticFeedbackService(std::shared_ptr<contracts::ISettingsSource> settings);
  void PlayHaptic(HapticType type) override;
  void PlayPreset(engine::haptics::HapticPreset preset) override;
  void SetHapticsEnabled(bool enabled) override;

 private:
  std::shared_ptr<contracts::ISettingsSource> _settings;
};

}  // namespace services::audio
