#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/level_audio/audio_data.h"
#include "engine/core/math.h"

namespace services::audio {

// The game's music and non-vehicle sounds.
class IAudioService {
 public:
  virtual ~IAudioService() = default;
  // Builds the sound tables, the music sources and the effect pool. Once.
  virtual void Initialize() = 0;
  virtual void PlayClip(const core::level_audio::ClipData& clip) = 0;
  virtual void PlaySfx(std::string_view key, float pitch) = 0;
  virtual void PlaySfxAtPosition(const engine::Vector3& position, std::string_view key) = 0;
  // One of the keys, drawn uniformly; nothing for an empty list.
  virtual void PlayRandomSfxAtPosition(const engine::Vector3& position, const std::vector<std::string>& keys) = 0;
  // `unused` has no effect; with cross-fade the playing track fades out as the new one fades in.
  virtual void PlayMusic(std::string_view key, int unused, bool crossfade) = 0;
  virtual void StopMusic() = 0;
  virtual void SetMusicVolume(float volume, bool save) = 0;
  virtual void SetSoundVolume(float volume, bool save) = 0;
  // 0 while muted, else the saved sound volume (the engine sound reads it).
  [[nodiscard]] virtual float GetSoundVolume() const = 0;
  [[nodiscard]] virtual bool IsSoundMuted() const = 0;
  virtual void SetIsSoundMuted(bool muted) = 0;
};

}  // namespace services::audio
