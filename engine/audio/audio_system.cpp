/*
 * Moves every registered source on by unscaled time at the input step, then at the render step
 * rebuilds one list of voices and hands it to the backend. Sources, listeners and engine sounds
 * enter through Add and leave through Remove. The lists hold plain pointers and own nothing, so an
 * object has to be removed before it dies. Place turns a position into gain and pan, and
 * SubmitFrame multiplies that gain by the volume of the mixer group.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/engine_sound.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine::audio {

AudioSystem::AudioSystem(World& world) : _backend(std::make_unique<NullAudioBackend>()) {
  // The hooks live as long as the world, and so does this system.
  world.AddHook(LoopHook::Input, HookOrder::Audio, [this] { AdvancePlayback(Time::UnscaledDeltaTime()); });
  world.AddHook(LoopHook::Render, HookOrder::Audio, [this] { SubmitFrame(); });
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // Null is replaced by the null backend, so _backend can be used everywhere without a check.
  // CreateSdlAudioBackend relies on this when it finds no device.
  _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioSystem::UseDeviceIfPresent() { SetBackend(CreateSdlAudioBackend()); }

// The listener added last is the one that hears; removing it hands over to the one added before
// it.
AudioListener* AudioSystem::Listener() const { return _listeners.empty() ? nullptr : _listeners.back(); }

AudioSystem::Placement AudioSystem::Place(const Vector3& position, float spatialBlend, float minDistance,
                                          float maxDistance, float spread, const AudioListener* listener) const {
  Placement p;
  if (!listener) listener = Listener();
  if (spatialBlend <= 0.0f || !listener) return p;
  const Transform* ear = listener->GetTransform();
  const Vector3 offset = position - ear->Position();
  const float distance = glm::length(offset);
  const float minD = std::max(minDistance, 1e-3f);
  const float heldAt = std::max(minD, maxDistance);
  // With a minimum of 2 and a maximum of 80, a sound at 8 gets 2/8 = 0.25, and one at 200 is held
  // at 2/80 = 0.025.
  const float rolloff = distance <= minD ? 1.0f : minD / std::min(distance, heldAt);
  p.gain = 1.0f + (rolloff - 1.0f) * spatialBlend;
  // A sound on top of the listener has no direction, and the division by distance would break
  // down, so the pan stays 0.
  if (distance > 1e-4f) {
    const Vector3 right = ear->Rotation() * Vector3(1, 0, 0);
    // A wide spread blurs the direction: 180 degrees hears from everywhere.
    const float focus = std::cos(glm::radians(spread) * 0.5f);
    p.pan = std::clamp(glm::dot(offset / distance, right) * spatialBlend * focus, -1.0f, 1.0f);
  }
  return p;
}

void AudioSystem::Add(AudioSource* s) {
  if (std::find(_sources.begin(), _sources.end(), s) == _sources.end()) _sources.push_back(s);
}
void AudioSystem::Remove(AudioSource* s) { std::erase(_sources, s); }
void AudioSystem::Add(AudioListener* l) {
  // Erasing first means that a listener added again moves to the back, where Listener() looks, and
  // is not listed twice.
  std::erase(_listeners, l);
  _listeners.push_back(l);
}
void AudioSystem::Remove(AudioListener* l) { std::erase(_listeners, l); }
void AudioSystem::Add(EngineSound* e) {
  if (std::find(_engineSounds.begin(), _engineSounds.end(), e) == _engineSounds.end()) _engineSounds.push_back(e);
}
void AudioSystem::Remove(EngineSound* e) { std::erase(_engineSounds, e); }

void AudioSystem::AdvancePlayback(double seconds) {
  // The negated test also returns on NaN, which a plain seconds <= 0 would let through.
  if (!(seconds > 0)) return;
  for (AudioSource* s : _sources) s->Advance(seconds);
}

void AudioSystem::SubmitFrame() {
  _voices.clear();
  for (const AudioSource* s : _sources) {
    if (!s->IsPlaying()) continue;
    const Placement p =
        Place(s->GetTransform()->Position(), s->SpatialBlend(), s->MinDistance(), s->MaxDistance(), s->Spread());
    const float group = s->OutputGroup() ? s->OutputGroup()->EffectiveVolume() : _mixer.Master().EffectiveVolume();
    s->CollectVoices(_voices, p.gain * group, p.pan);
  }
  for (const EngineSound* e : _engineSounds) {
    if (!e->IsSounding()) continue;
    Voice v = e->BuildVoice();
    const float minDistance = 2.0f;
    const float maxDistance = 200.0f;
    const Placement p =
        Place(e->GetTransform()->Position(), e->SpatialBlend(), minDistance, maxDistance, 0.0f, e->GetAudioListener());
    const float group = e->OutputGroup() ? e->OutputGroup()->EffectiveVolume() : _mixer.Master().EffectiveVolume();
    v.gain *= p.gain * group;
    v.pan = p.pan;
    _voices.push_back(std::move(v));
  }
  // An empty list is submitted too; that is how the backend learns that the last voices have
  // ended.
  _backend->Submit(_voices);
}

}  // namespace engine::audio
