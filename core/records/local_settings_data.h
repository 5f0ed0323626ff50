#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/type_name.h"
#include "foundation/localdata/local_data_base.h"
#include "services/contracts/quality_level.h"
#include "services/contracts/settings_source.h"

namespace core::records {

// Audio, vibration and graphics quality.
class LocalSettingsData : public foundation::localdata::LocalDataBase<LocalSettingsData> {
 public:
  float musicVolume = 0;
  float soundVolume = 0;
  bool vibrationOn = false;
  // The chosen quality level by number (Low 0, Medium 1, High 2, Ultra 3); empty until start-up
  // picks one for the device.
  std::optional<std::int32_t> graphicsQualityLevel;

  [[nodiscard]] std::string PrefsKey() const override { return "LocalSettingsData"; }
  void SetDefaultData(LocalSettingsData& data) override;
  // The stored level as the quality system names it; a number outside the levels reads as none.
  [[nodiscard]] std::optional<services::contracts::QualityLevel> GraphicsQualityLevel() const;
  void SetGraphicsQualityLevel(std::optional<services::contracts::QualityLevel> level);

  template <class V>
  void VisitFields(V& v) {
    v("musicVolume", musicVolume);
    v("soundVolume", soundVolume);
    v("vibrationOn", vibrationOn);
    v("graphicsQualityLevel", graphicsQualityLevel);
  }

 private:
  static constexpr float kDefaultMusicVolume = 0.5f;
  static constexpr float kDefaultSoundVolume = 0.8f;
  static constexpr bool kDefaultVibration = true;
};

// The settings record as the services read it (audio, haptics, quality), through the store's
// one shared record.
class LocalSettingsSource final : public services::contracts::ISettingsSource {
 public:
  [[nodiscard]] float MusicVolume() const override;
  void SetMusicVolume(float volume) override;
  [[nodiscard]] float SoundVolume() const override;
  void SetSoundVolume(float volume) override;
  [[nodiscard]] bool VibrationOn() const override;
  [[nodiscard]] std::optional<services::contracts::QualityLevel> GraphicsQualityLevel() const override;
  void Save() override;
};

}  // namespace core::records

ENGINE_TYPE_NAME(core::records::LocalSettingsData, "Core.Records.LocalSettingsData");
