/*
 * Turns haptic requests into engine presets, asking the vibration setting on each play call, so a
 * change counts at once. PlayHaptic also asks whether the device supports haptics; PlayPreset does
 * not.
 */
#include "services/audio/haptic_feedback_service.h"

namespace services::audio {

using engine::haptics::HapticPreset;
using engine::haptics::Haptics;

HapticFeedbackService::HapticFeedbackService(std::shared_ptr<contracts::ISettingsSource> settings)
    : _settings(settings ? std::move(settings) : std::make_shared<contracts::InMemorySettings>()) {}

void HapticFeedbackService::PlayHaptic(HapticType type) {
  if (!_settings->VibrationOn() || !Haptics::IsSupported()) return;
  // A type outside the three cases keeps None, which is still passed on to the engine.
  HapticPreset preset = HapticPreset::None;
  switch (type) {
    case HapticType::Light: preset = HapticPreset::LightImpact; break;
    case HapticType::Medium: preset = HapticPreset::MediumImpact; break;
    case HapticType::Heavy: preset = HapticPreset::HeavyImpact; break;
  }
  Haptics::PlayPreset(preset);
}

void HapticFeedbackService::PlayPreset(HapticPreset preset) {
  if (_settings->VibrationOn()) Haptics::PlayPreset(preset);
}

void HapticFeedbackService::SetHapticsEnabled(bool enabled) { Haptics::SetHapticsEnabled(enabled); }

}  // namespace services::audio
