/*
 * Turns the car's readings into one synthesized voice and keeps the component registered with the
 * audio system while it is enabled. The number setters bring values into range as they come in, so
 * BuildVoice can divide and scale without checks of its own. At the render step the audio system
 * asks IsSounding first, then BuildVoice, and adds distance and group volume itself.
 */
#include "engine/audio/engine_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"

namespace engine::audio {
namespace {

AudioSystem& SoundSystem() { return World::Current().GetExtension<AudioSystem>(); }
// None once a world's teardown has passed its system.
AudioSystem* FindSoundSystem() { return World::HasCurrent() ? World::Current().FindExtension<AudioSystem>() : nullptr; }

// std::clamp would hand NaN back unchanged, since comparisons with it are false, so NaN goes to
// the low end first.
float ClampOrLow(float v, float lo, float hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }
constexpr float kCylinders = 4.0f;

}  // namespace

// The readings, the pedal and gear flags and the voice id are left out and take their defaults. A
// new setting has to be added here, or copies lose it.
EngineSound::EngineSound(const EngineSound& o)
    : Component(o),
      _maxCarSpeed(o._maxCarSpeed),
      _maxEngineRpm(o._maxEngineRpm),
      _simulatedGasPedal(o._simulatedGasPedal),
      _listener(o._listener),
      _masterVolume(o._masterVolume),
      _windMasterVolume(o._windMasterVolume),
      _spatialBlend(o._spatialBlend),
      _output(o._output) {}

// Loading writes the fields directly, past the setters, so each ranged value is sent through its
// setter afterwards: a wind volume of -1 becomes 0.
void EngineSound::OnAfterDeserialize() {
  SetMaxCarSpeed(_maxCarSpeed);
  SetMaxEngineRpm(_maxEngineRpm);
  SetMasterVolume(_masterVolume);
  SetWindMasterVolume(_windMasterVolume);
  SetSpatialBlend(_spatialBlend);
}

void EngineSound::SetEngineRpm(float rpm) { _engineRpm = ClampOrLow(rpm, 0.0f, 30000.0f); }
void EngineSound::SetEngineLoad(float load) { _engineLoad = ClampOrLow(load, 0.0f, 1.0f); }
void EngineSound::SetCarSpeed(float metresPerSecond) {
  _carSpeed = std::isnan(metresPerSecond) ? 0.0f : std::fabs(metresPerSecond);
}
void EngineSound::SetMaxCarSpeed(float kmh) { _maxCarSpeed = ClampOrLow(kmh, 1.0f, 1000.0f); }
void EngineSound::SetMaxEngineRpm(float rpm) { _maxEngineRpm = ClampOrLow(rpm, 1.0f, 30000.0f); }
void EngineSound::SetMasterVolume(float v) { _masterVolume = ClampOrLow(v, 0.0f, 1.0f); }
void EngineSound::SetWindMasterVolume(float v) { _windMasterVolume = ClampOrLow(v, 0.0f, 1.0f); }
void EngineSound::SetSpatialBlend(float v) { _spatialBlend = ClampOrLow(v, 0.0f, 1.0f); }

// Four-stroke: each cylinder fires every second turn.
float EngineSound::FiringFrequency() const { return _engineRpm / 60.0f * kCylinders / 2.0f; }

bool EngineSound::IsSounding() const { return IsActiveAndEnabled() && _engineRpm > 0.0f; }

Voice EngineSound::BuildVoice() const {
  Voice v;
  v.id = _voiceId;
  if (_engineRpm <= 0.0f) {
    v.gain = 0;
    return v;
  }
  const bool pressed = _simulatedGasPedal ? _engineLoad > 0.1f : _gasPedalPressing;
  // Off the pedal (or mid-shift) the engine is quieter and duller.
  const float drive = (pressed && !_isShifting) ? 0.5f + 0.5f * _engineLoad : 0.3f;
  const float f = FiringFrequency();
  v.oscillators[0] = {f, 0.5f, Oscillator::Shape::Saw};
  // At 3000 rpm the firing frequency is 100 Hz, so the three run at 100, 200 and 50 Hz. Only this
  // one follows the drive: its level is 0.4 at full load and 0.19 off the pedal.
  v.oscillators[1] = {2.0f * f, 0.1f + 0.3f * drive, Oscillator::Shape::Square};
  v.oscillators[2] = {0.5f * f, 0.3f, Oscillator::Shape::Sine};
  // The factor 3.6 turns m/s into km/h. At half the top speed the share is 0.5, and squaring it
  // leaves a quarter of the full wind: 0.075 at wind volume 1.
  const float speedShare = std::min(1.0f, _carSpeed * 3.6f / _maxCarSpeed);
  v.noiseGain = 0.3f * _windMasterVolume * speedShare * speedShare;
  v.gain = _masterVolume * (0.4f + 0.6f * drive);
  return v;
}

void EngineSound::OnEnable() {
  _voiceId = SoundSystem().NextVoiceId();
  SoundSystem().Add(this);
}

void EngineSound::OnDisable() {
  if (auto* system = FindSoundSystem()) system->Remove(this);
}

}  // namespace engine::audio
