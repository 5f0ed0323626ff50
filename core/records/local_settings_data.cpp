/*
 * Holds the settings' defaults, converts the quality level between its stored number and the enum,
 * and lets the services reach the record through LocalSettingsSource. The source keeps no state:
 * each getter and setter goes to the store's record, and changes stay in memory until Save.
 */
#include "core/records/local_settings_data.h"

#include "foundation/localdata/storage.h"

namespace core::records {

void LocalSettingsData::SetDefaultData(LocalSettingsData& data) {
  data.vibrationOn = kDefaultVibration;
  data.musicVolume = kDefaultMusicVolume;
  data.soundVolume = kDefaultSoundVolume;
}

std::optional<services::contracts::QualityLevel> LocalSettingsData::GraphicsQualityLevel() const {
  using services::contracts::QualityLevel;
  // The range is checked before the cast, because the number comes from stored text: 9 lies above
  // Ultra and gives no level.
  if (!graphicsQualityLevel || *graphicsQualityLevel < static_cast<std::int32_t>(QualityLevel::Low) ||
      *graphicsQualityLevel > static_cast<std::int32_t>(QualityLevel::Ultra))
    return std::nullopt;
  return static_cast<QualityLevel>(*graphicsQualityLevel);
}

void LocalSettingsData::SetGraphicsQualityLevel(std::optional<services::contracts::QualityLevel> level) {
  if (level) graphicsQualityLevel = static_cast<std::int32_t>(*level);
  else graphicsQualityLevel.reset();
}

namespace {
// Fetched on each call and not kept, so the source still finds the current record after the store
// has been reset.
LocalSettingsData& Record() { return foundation::localdata::Storage::GetData<LocalSettingsData>(); }
}  // namespace

float LocalSettingsSource::MusicVolume() const { return Record().musicVolume; }
void LocalSettingsSource::SetMusicVolume(float volume) { Record().musicVolume = volume; }
float LocalSettingsSource::SoundVolume() const { return Record().soundVolume; }
void LocalSettingsSource::SetSoundVolume(float volume) { Record().soundVolume = volume; }
bool LocalSettingsSource::VibrationOn() const { return Record().vibrationOn; }
std::optional<services::contracts::QualityLevel> LocalSettingsSource::GraphicsQualityLevel() const {
  return Record().GraphicsQualityLevel();
}
void LocalSettingsSource::Save() { Record().SaveData(true); }

}  // namespace core::records
