#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/type_name.h"

namespace engine::audio {

class AudioMixerGroup;

// Plays a clip on its object. Playback advances on the world's unscaled clock (sounds go on
// while the game is paused by time scale); a clip that is not looping stops at its end.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  // A copy (Instantiate) keeps the settings and the clip; it is not playing.
  AudioSource(const AudioSource& other);
  ENGINE_CLONEABLE(AudioSource)

  // Content form: the settings. The clip is handed over by the code that plays it.
  template <class V>
  void VisitFields(V& v) {
    v("_volume", _volume);
    v("_pitch", _pitch);
    v("_loop", _loop);
    v("_playOnAwake", _playOnAwake);
    v("_mute", _mute);
    v("_spatialBlend", _spatialBlend);
    v("_spread", _spread);
    v("_minDistance", _minDistance);
    v("_maxDistance", _maxDistance);
    v("_dopplerLevel", _dopplerLevel);
    v("_priority", _priority);
  }
  // Brings authored values into their ranges, as the setters do.
  void OnAfterDeserialize();

  [[nodiscard]] const AudioClipPtr& Clip() const { return _clip; }
  // Changing the clip stops what plays.
  void SetClip(AudioClipPtr clip);

  [[nodiscard]] float Volume() const { return _volume; }
  void SetVolume(float v);  // clamped to 0..1
  [[nodiscard]] float Pitch() const { return _pitch; }
  void SetPitch(float p);  // clamped to 0..3
  [[nodiscard]] bool Loop() const { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }
  [[nodiscard]] bool PlayOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool v) { _playOnAwake = v; }
  [[nodiscard]] bool Mute() const { return _mute; }
  void SetMute(bool m) { _mute = m; }

  // 0 = flat, 1 = fully positioned against the listener (clamped).
  [[nodiscard]] float SpatialBlend() const { return _spatialBlend; }
  void SetSpatialBlend(float v);
  [[nodiscard]] float Spread() const { return _spread; }
  void SetSpread(float degrees);  // 0..360
  [[nodiscard]] float MinDistance() const { return _minDistance; }
  void SetMinDistance(float d);
  [[nodiscard]] float MaxDistance() const { return _maxDistance; }
  void SetMaxDistance(float d);
  [[nodiscard]] float DopplerLevel() const { return _dopplerLevel; }
  void SetDopplerLevel(float v);  // 0..5
  [[nodiscard]] int Priority() const { return _priority; }
  void SetPriority(int p);  // 0 (most important) .. 256

  [[nodiscard]] AudioMixerGroup* OutputGroup() const { return _output; }
  void SetOutputGroup(AudioMixerGroup* group) { _output = group; }

  // Starts the clip from the beginning (a paused source starts over too). Nothing without a clip
  // or on a source that is not active and enabled (logged).
  void Play();
  void Stop();   // also ends one-shots
  void Pause();  // holds the clip and its one-shots
  void UnPause();
  // Plays a clip once over whatever plays, with volume x scale; the source's clip is untouched.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
  // Playing or a one-shot still sounding; false while paused.
  [[nodiscard]] bool IsPlaying() const;
  [[nodiscard]] bool IsPaused() const { return _paused; }
  // Seconds into the clip.
  [[nodiscard]] float GetTime() const { return static_cast<float>(_time); }
  void SetTime(float seconds);

  // The audio system moves playback on by this many seconds of the clock.
  void Advance(double seconds);
  // The voices this source sounds now, gains before distance and group.
  void CollectVoices(std::vector<struct Voice>& out, float gainScale, float pan) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct OneShot {
    AudioClipPtr clip;
    float volumeScale;
    double time;
    std::uint64_t id;
  };
  void Report(const AudioClipPtr& clip, float volume, bool oneShot) const;

  AudioClipPtr _clip;
  float _volume = 1.0f;
  float _pitch = 1.0f;
  bool _loop = false;
  bool _playOnAwake = true;
  bool _mute = false;
  float _spatialBlend = 0.0f;
  float _spread = 0.0f;
  float _minDistance = 1.0f;
  float _maxDistance = 500.0f;
  float _dopplerLevel = 1.0f;
  int _priority = 128;
  AudioMixerGroup* _output = nullptr;

  bool _playing = false;
  bool _paused = false;
  double _time = 0;
  std::uint64_t _voiceId = 0;
  std::vector<OneShot> _oneShots;
};

// The ears of the world, usually on the main camera. The last one enabled hears.
class AudioListener : public Component {
 public:
  ENGINE_CLONEABLE(AudioListener)

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

}  // namespace engine::audio

ENGINE_TYPE_NAME(engine::audio::AudioSource, "Engine.Audio.AudioSource");
ENGINE_TYPE_NAME(engine::audio::AudioListener, "Engine.Audio.AudioListener");
