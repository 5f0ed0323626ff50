#pragma once
#include <optional>

#include "services/contracts/quality_level.h"

namespace services::contracts {

// The player's settings record as the services use it (volumes, vibration, graphics level).
class ISettingsSource {
 public:
  virtual ~ISettingsSource() = default;
  [[nodiscard]] virtual float MusicVolume() const = 0;
  virtual void SetMusicVolume(float volume) = 0;
  [[nodiscard]] virtual float SoundVolume() const = 0;
  virtual void SetSoundVolume(float volume) = 0;
  [[nodiscard]] virtual bool VibrationOn() const = 0;
  [[nodiscard]] virtual std::optional<QualityLevel> GraphicsQualityLevel() const = 0;
  // Writes the record to the preferences store.
  virtual void Save() = 0;
};

// A settings record held in memory: the default until the saved record is wired in, and for tests.
class InMemorySettings final : public ISettingsSource {
 public:
  [[nodiscard]] float MusicVolume() const override { return musicVolume; }
  void SetMusicVolume(float v) override { musicVolume = v; }
  [[nodiscard]] float SoundVolume() const override { return soundVolume; }
  void SetSoundVolume(float v) override { soundVolume = v; }
  [[nodiscard]] bool VibrationOn() const override { return vibrationOn; }
  [[nodiscard]] std::optional<QualityLevel> GraphicsQualityLevel() const override { return graphicsQualityLevel; }
  void Save() override { ++saveCount; }

  float musicVolume = 1.0f;
  float soundVolume = 1.0f;
  bool vibrationOn = true;
  std::optional<QualityLevel> graphicsQualityLevel;
  int saveCount = 0;
};

}  // namespace services::contracts
