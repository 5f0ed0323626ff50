#include "core/records/local_settings_data.h"

namespace core::records {

void LocalSettingsData::SetDefaultData(LocalSettingsData& data) {
  data.vibrationOn = kDefaultVibration;
  data.musicVolume = kDefaultMusicVolume;
  data.soundVolume = kDefaultSoundVolume;
}

}  // namespace core::records
