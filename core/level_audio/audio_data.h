#pragma once
#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace core::level_audio {

enum class AudioType : std::int32_t { None = 0, Sfx = 1, Music = 2 };

// One named sound: its clip, volume and 3D settings.
struct AudioData {
  AudioType audioType = AudioType::None;
  engine::audio::AudioClipPtr audioClip;
  float defaultVolume = 1;
  bool is3dSound = false;
  float spatialBlend = 0.8f;
  float pitch = 1;  // authored; playback takes its caller's pitch
  float spread = 180;
  float minDistance = 1;
  float maxDistance = 300;
  bool hasPriority = false;
  std::int32_t priority = 0;

  template <class V>
  void VisitFields(V& v) {
    v("audioType", audioType);
    v("audioClip", audioClip);
    v("defaultVolume", defaultVolume);
    v("is3dSound", is3dSound);
    v("spatialBlend", spatialBlend);
    v("pitch", pitch);
    v("spread", spread);
    v("minDistance", minDistance);
    v("maxDistance", maxDistance);
    v("hasPriority", hasPriority);
    v("priority", priority);
  }
};

// A lighter entry played flat as it is (the overtake sounds).
struct ClipData {
  engine::audio::AudioClipPtr clip;
  float defaultVolume = 1;
  float pitch = 1;

  template <class V>
  void VisitFields(V& v) {
    v("clip", clip);
    v("defaultVolume", defaultVolume);
    v("pitch", pitch);
  }
};

}  // namespace core::level_audio
