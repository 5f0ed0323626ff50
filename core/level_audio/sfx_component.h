#pragma once
#include "core/level_audio/audio_data.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tasks/task.h"

namespace core::level_audio {

class SfxComponent;

// The pool a player hands itself back to after each play (the audio service).
class ISfxPool {
 public:
  virtual ~ISfxPool() = default;
  virtual void ReturnToPool(SfxComponent& player) = 0;
};

// Plays one sound on its own audio source, waits for it to end and hands itself back to its pool.
class SfxComponent final : public engine::Component {
 public:
  static constexpr int kDefaultPriority = 128;

  // Adds the audio source (play-on-awake off) to this object.
  void CreateAudioSource();
  // The same, and remembers the pool to return to after each play.
  void CreateAudioSource(ISfxPool* owner);
  // The pool is going away: keep playing, return nowhere.
  void ClearOwner() { _owner = nullptr; }

  void PlayClip(const ClipData& clipData, float volume);
  void PlayAudio(const AudioData& audioData, float volume, float pitch);

  [[nodiscard]] engine::audio::AudioSource* Source() const { return _audioSource.Get(); }
  [[nodiscard]] bool IsPlaying() const { return _playing; }
  [[nodiscard]] float ReleaseDelay() const { return _releaseDelay; }

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  void StartRelease(float clipLength);
  engine::Task<> WaitAndRelease(double seconds, std::uint64_t play, engine::CancellationToken token);

  engine::Ref<engine::audio::AudioSource> _audioSource;
  float _releaseDelay = 0.5f;
  ISfxPool* _owner = nullptr;
  bool _playing = false;
  std::uint64_t _play = 0;
};

}  // namespace core::level_audio
