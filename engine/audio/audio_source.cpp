/*
 * Holds the playback state of sources and turns it into voices. Sources and listeners are
 * registered with the audio system while enabled. Play and PlayOneShot report an event and take a
 * voice id; Advance then moves the positions on, and CollectVoices describes what sounds at that
 * point. One paused flag holds the clip and its one-shots together.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine::audio {
namespace {

AudioSystem& System() { return World::Current().GetExtension<AudioSystem>(); }
// None once a world's teardown has passed its system.
AudioSystem* FindSystem() { return World::HasCurrent() ? World::Current().FindExtension<AudioSystem>() : nullptr; }

// std::clamp would hand NaN back, so it becomes the lower bound.
float Clamp(float v, float lo, float hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }

}  // namespace

void AudioSource::SetClip(AudioClipPtr clip) {
  // Setting the same clip again leaves playback running. One-shots own their clips and are not
  // removed here.
  if (clip == _clip) return;
  _playing = false;
  _paused = false;
  _time = 0;
  _clip = std::move(clip);
}

// Playback state is left out and takes its defaults. A new setting must be added to this list, or
// copies lose it.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      _clip(o._clip),
      _volume(o._volume),
      _pitch(o._pitch),
      _loop(o._loop),
      _playOnAwake(o._playOnAwake),
      _mute(o._mute),
      _spatialBlend(o._spatialBlend),
      _spread(o._spread),
      _minDistance(o._minDistance),
      _maxDistance(o._maxDistance),
      _dopplerLevel(o._dopplerLevel),
      _priority(o._priority),
      _output(o._output) {}

// VisitFields writes the fields directly, past the setters' limits.
void AudioSource::OnAfterDeserialize() {
  SetVolume(_volume);
  SetPitch(_pitch);
  SetSpatialBlend(_spatialBlend);
  SetSpread(_spread);
  SetMinDistance(_minDistance);
  SetMaxDistance(_maxDistance);
  SetDopplerLevel(_dopplerLevel);
  SetPriority(_priority);
}

void AudioSource::SetVolume(float v) { _volume = Clamp(v, 0.0f, 1.0f); }
void AudioSource::SetPitch(float p) { _pitch = Clamp(p, 0.0f, 3.0f); }
void AudioSource::SetSpatialBlend(float v) { _spatialBlend = Clamp(v, 0.0f, 1.0f); }
void AudioSource::SetSpread(float degrees) { _spread = Clamp(degrees, 0.0f, 360.0f); }
void AudioSource::SetMinDistance(float d) { _minDistance = Clamp(d, 0.0f, 1e6f); }
void AudioSource::SetMaxDistance(float d) { _maxDistance = Clamp(d, 0.0f, 1e6f); }
void AudioSource::SetDopplerLevel(float v) { _dopplerLevel = Clamp(v, 0.0f, 5.0f); }
void AudioSource::SetPriority(int p) { _priority = std::clamp(p, 0, 256); }

void AudioSource::Report(const AudioClipPtr& clip, float volume, bool oneShot) const {
  PlayEvent e;
  e.source = GetGameObject() ? GetGameObject()->Name() : std::string();
  e.clip = clip->Name();
  e.volume = volume;
  e.pitch = _pitch;
  e.spatialBlend = _spatialBlend;
  e.priority = _priority;
  e.loop = oneShot ? false : _loop;
  e.oneShot = oneShot;
  e.group = _output ? _output->Name() : std::string();
  if (Transform* t = GetTransform()) e.position = t->Position();
  e.time = Time::UnscaledTime();
  System().Report(e);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source", this);
    return;
  }
  if (!_clip) return;
  _playing = true;
  _paused = false;
  _time = 0;
  // A restart gets a new id, while resuming from a pause keeps the old one.
  _voiceId = System().NextVoiceId();
  Report(_clip, _volume, false);
}

void AudioSource::Stop() {
  _playing = false;
  _paused = false;
  _time = 0;
  _oneShots.clear();
}

void AudioSource::Pause() {
  // Pausing an idle source does nothing, so it cannot hold back a later one-shot.
  if (_playing || !_oneShots.empty()) _paused = true;
}

void AudioSource::UnPause() { _paused = false; }

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!IsActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source", this);
    return;
  }
  if (!clip) return;
  // Comes first because the next line moves the clip away.
  Report(clip, _volume * volumeScale, true);
  _oneShots.push_back({std::move(clip), volumeScale, 0.0, System().NextVoiceId()});
}

bool AudioSource::IsPlaying() const { return !_paused && (_playing || !_oneShots.empty()); }

void AudioSource::SetTime(float seconds) {
  const double length = _clip ? _clip->Length() : 0.0;
  _time = std::clamp(static_cast<double>(std::isnan(seconds) ? 0.0f : seconds), 0.0, length);
}

void AudioSource::Advance(double seconds) {
  if (_paused) return;  // one-shots wait with the clip
  const double step = seconds * _pitch;
  if (_playing && _clip) {
    _time += step;
    const double length = _clip->Length();
    if (_time >= length) {
      if (_loop && length > 0) {
        // Keeps the overshoot: a 2 s clip at 1.9 moved by 0.3 goes on at 0.2. The length check
        // avoids fmod by zero, which gives NaN.
        _time = std::fmod(_time, length);
      } else {
        _playing = false;
        _time = 0;
      }
    }
  }
  for (auto& o : _oneShots) o.time += step;
  std::erase_if(_oneShots, [](const OneShot& o) { return o.time >= o.clip->Length(); });
}

void AudioSource::CollectVoices(std::vector<Voice>& out, float gainScale, float pan) const {
  // Advance ignores mute, so an unmuted source resumes further along, not where it fell silent.
  if (_mute || _paused) return;
  if (_playing && _clip) {
    Voice v;
    v.id = _voiceId;
    v.clip = _clip;
    v.position = _time;
    v.pitch = _pitch;
    v.gain = _volume * gainScale;
    v.pan = pan;
    v.loop = _loop;
    out.push_back(std::move(v));
  }
  for (const auto& o : _oneShots) {
    Voice v;
    v.id = o.id;
    v.clip = o.clip;
    v.position = o.time;
    v.pitch = _pitch;
    // The clamp comes before the outer gain: volume 0.5 with scale 3 is held at 1, then scaled.
    v.gain = std::clamp(_volume * o.volumeScale, 0.0f, 1.0f) * gainScale;
    v.pan = pan;
    out.push_back(std::move(v));
  }
}

void AudioSource::OnEnable() {
  System().Add(this);
  if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  // During world teardown the system may already be gone, so this lookup can return null.
  if (auto* system = FindSystem()) system->Remove(this);
}

void AudioListener::OnEnable() { System().Add(this); }

void AudioListener::OnDisable() {
  if (auto* system = FindSystem()) system->Remove(this);
}

}  // namespace engine::audio
