#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/level_audio/prototype_audio_container.h"
#include "core/level_audio/sfx_component.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/tasks/task.h"
#include "services/audio/i_audio_service.h"
#include "services/contracts/settings_source.h"

namespace engine {
class Transform;
}

namespace services::audio {

// Music on looping sources of its own, one-shot effects through a pool of players, the saved
// volumes. Music fades run on real time, so a paused race still changes tracks smoothly.
class AudioService final : public IAudioService, public core::level_audio::ISfxPool {
 public:
  static constexpr int kPoolSize = 5;
  static constexpr double kFadeOutSeconds = 1.0;
  static constexpr double kFadeInDelaySeconds = 0.5;
  static constexpr double kFadeInSeconds = 0.5;

  explicit AudioService(std::shared_ptr<contracts::ISettingsSource> settings);
  ~AudioService() override;

  void Initialize() override;
  void PlayClip(const core::level_audio::ClipData& clip) override;
  void PlaySfx(std::string_view key, float pitch) override;
  void PlaySfxAtPosition(const engine::Vector3& position, std::string_view key) override;
  void PlayRandomSfxAtPosition(const engine::Vector3& position, const std::vector<std::string>& keys) override;
  void PlayMusic(std::string_view key, int unused, bool crossfade) override;
  void StopMusic() override;
  void SetMusicVolume(float volume, bool save) override;
  void SetSoundVolume(float volume, bool save) override;
  [[nodiscard]] float GetSoundVolume() const override;
  [[nodiscard]] bool IsSoundMuted() const override { return _isSoundMuted; }
  void SetIsSoundMuted(bool muted) override { _isSoundMuted = muted; }

  // A free effect player, made when the pool is empty.
  core::level_audio::SfxComponent* GetSfxPlayer();
  void ReleaseSfxPlayer(core::level_audio::SfxComponent& player);
  void ReturnToPool(core::level_audio::SfxComponent& player) override { ReleaseSfxPlayer(player); }

  [[nodiscard]] std::size_t FreePlayerCount() const { return _sfxPool.size(); }
  [[nodiscard]] std::size_t PlayerCount() const { return _players.size(); }
  // The music source of a key (none for unknown or non-music keys), and the one playing now.
  [[nodiscard]] engine::audio::AudioSource* MusicSource(std::string_view key) const;
  [[nodiscard]] engine::audio::AudioSource* CurrentMusic() const { return _currentMusic.Get(); }

 private:
  struct Track {
    std::string key;
    engine::Ref<engine::audio::AudioSource> source;
    float defaultVolume = 1;
  };
  const core::level_audio::AudioData* Find(std::string_view key) const;
  Track* TrackOf(std::string_view key);
  Track* TrackOf(const engine::audio::AudioSource* source);
  // The volume a track sounds at when no fade holds it: now, not when a fade began.
  [[nodiscard]] float TargetVolume(const Track& t) const { return t.defaultVolume * _musicVolume; }
  // Ends any fade: the playing track at its volume, every other one stopped.
  void SettleFades();
  engine::Task<> FadeOut(engine::Ref<engine::audio::AudioSource> source, std::uint64_t fade);
  engine::Task<> FadeIn(engine::Ref<engine::audio::AudioSource> source, std::uint64_t fade);
  core::level_audio::SfxComponent* MakePlayer();

  std::shared_ptr<contracts::ISettingsSource> _settings;
  engine::Ref<core::level_audio::PrototypeAudioContainer> _container;
  std::vector<Track> _music;
  std::deque<engine::Ref<core::level_audio::SfxComponent>> _sfxPool;
  std::vector<engine::Ref<core::level_audio::SfxComponent>> _players;
  engine::Ref<engine::Transform> _poolParent;
  engine::Ref<engine::audio::AudioSource> _currentMusic;
  float _soundVolume = 1;
  float _musicVolume = 1;
  bool _isSoundMuted = false;
  bool _initialized = false;
  std::uint64_t _fade = 0;
  engine::CancellationTokenSource _lifetime;
};

}  // namespace services::audio
