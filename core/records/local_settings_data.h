#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/type_name.h"
#include "foundation/localdata/local_data_base.h"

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

}  // namespace core::records

ENGINE_TYPE_NAME(core::records::LocalSettingsData, "Core.Records.LocalSettingsData");
