#pragma once
#include <string>
#include <vector>

#include "core/level_audio/audio_data.h"
#include "engine/core/type_name.h"
#include "foundation/scriptable/serializable_dictionary.h"
#include "foundation/utilities/singleton_data_asset.h"

namespace core::level_audio {

// Every named sound of the game and the overtake sounds (resource "PrototypeAudioContainer").
class PrototypeAudioContainer final : public foundation::utilities::SingletonDataAsset<PrototypeAudioContainer> {
 public:
  foundation::scriptable::SerializableDictionary<std::string, AudioData> clips;
  std::vector<ClipData> overtakeClips;
  float minWhooshPitch = 1;
  float maxWooshPitch = 1.5f;

  template <class V>
  void VisitFields(V& v) {
    v("clips", clips);
    v("overtakeClips", overtakeClips);
    v("minWhooshPitch", minWhooshPitch);
    v("maxWooshPitch", maxWooshPitch);
  }
};

// No code reads or writes these texts; the asset keeps them for its editors.
struct StringFieldSet {
  std::string fields[23];
};

}  // namespace core::level_audio

ENGINE_TYPE_NAME(core::level_audio::PrototypeAudioContainer, "Core.LevelAudio.PrototypeAudioContainer");
