/*
 * Plays one clip at a time on an audio source of its own and gives the player back to its pool
 * afterwards. Both play methods set up the source, start it and launch a wait for the clip's
 * length plus the release delay. Each play takes a new number, and a wait acts only if its number
 * is still the current one. CreateAudioSource must come first, since without a source the play
 * methods return at once.
 */
#include "core/level_audio/sfx_component.h"

#include "engine/core/game_object.h"
#include "engine/tasks/awaiters.h"

namespace core::level_audio {

void SfxComponent::CreateAudioSource() {
  auto* source = GetGameObject()->AddComponent<engine::audio::AudioSource>();
  source->SetPlayOnAwake(false);
  _audioSource = source;
}

void SfxComponent::CreateAudioSource(ISfxPool* owner) {
  CreateAudioSource();
  _owner = owner;
}

void SfxComponent::PlayClip(const ClipData& clipData, float volume) {
  auto* source = _audioSource.Get();
  if (!source) return;
  source->SetClip(clipData.clip);
  source->SetLoop(false);
  source->SetPitch(clipData.pitch);
  source->SetSpatialBlend(0);
  source->SetDopplerLevel(1);
  // A player that last played a priority sound must not keep that priority.
  source->SetPriority(kDefaultPriority);
  source->SetVolume(volume);
  source->Play();
  // A missing clip counts as zero seconds, so the player still goes back after the release delay.
  StartRelease(clipData.clip ? clipData.clip->Length() : 0.0f);
}

void SfxComponent::PlayAudio(const AudioData& audioData, float volume, float pitch) {
  auto* source = _audioSource.Get();
  if (!source) return;
  source->SetClip(audioData.audioClip);
  source->SetLoop(false);
  if (audioData.is3dSound) {
    source->SetSpatialBlend(audioData.spatialBlend);
    source->SetSpread(audioData.spread);
    source->SetMinDistance(audioData.minDistance);
    source->SetMaxDistance(audioData.maxDistance);
    source->SetDopplerLevel(0);
  } else {
    source->SetDopplerLevel(1);
    source->SetSpatialBlend(0);
  }
  source->SetPriority(audioData.hasPriority ? audioData.priority : kDefaultPriority);
  source->SetVolume(volume);
  source->SetPitch(pitch);
  source->Play();
  StartRelease(audioData.audioClip ? audioData.audioClip->Length() : 0.0f);
}

void SfxComponent::StartRelease(float clipLength) {
  _playing = true;
  // A 2 second clip waits 2.5 seconds. The token ends the wait if the component is destroyed
  // first.
  WaitAndRelease(clipLength + _releaseDelay, ++_play, GetCancellationTokenOnDestroy()).Forget();
}

// Scaled game time: a paused game holds its effects' players too.
engine::Task<> SfxComponent::WaitAndRelease(double seconds, std::uint64_t play, engine::CancellationToken token) {
  co_await engine::Delay(seconds, engine::DelayType::Scaled, token);
  // If a 2 second clip is replayed after 1 second, the first wait wakes at 2.5, finds number 2 and
  // leaves; the second releases at 3.5.
  if (play != _play) co_return;  // played again meanwhile: that play's wait releases it
  _playing = false;
  if (auto* source = _audioSource.Get()) {
    source->Stop();
    source->SetClip(nullptr);
  }
  // Comes last, so the pool receives a player that is already stopped and marked idle. The owner
  // is null if none was given or the pool has been cleared.
  if (_owner) _owner->ReturnToPool(*this);
}

}  // namespace core::level_audio
