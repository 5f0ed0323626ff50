/*
 * Plays looping music, one source per music entry, and one-shot effects through a pool of players
 * that grows on demand. Initialize comes first: it builds both, and until then requests are logged
 * and play nothing. An effect borrows a player, which comes back through ReleaseSfxPlayer. Music
 * changes share a fade counter: each fade coroutine keeps the number it started with and quits
 * once the counter has moved on.
 */
#include "services/audio/audio_service.h"

#include <random>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tasks/awaiters.h"
#include "foundation/injection/service_locator.h"
#include "services/contracts/vehicle_sound_volumes.h"

namespace services::audio {

using core::level_audio::AudioData;
using core::level_audio::AudioType;
using core::level_audio::PrototypeAudioContainer;
using core::level_audio::SfxComponent;
using engine::audio::AudioSource;

namespace {
void NotInContainer(std::string_view key) { engine::Debug::LogError("CONTAINER DOES NOT CONTAIN " + std::string(key)); }
}  // namespace

// A null source is replaced by in-memory settings, so the other methods use _settings unchecked.
AudioService::AudioService(std::shared_ptr<contracts::ISettingsSource> settings) : _settings(std::move(settings)) {
  if (!_settings) _settings = std::make_shared<contracts::InMemorySettings>();
}

AudioService::~AudioService() {
  // The fades wait on tokens from this source and read members when they resume, so they are
  // cancelled before the members go.
  _lifetime.Cancel();
  // Players still playing finish without a pool to return to.
  for (auto& p : _players)
    if (auto* player = p.Get()) player->ClearOwner();
}

// Null for an unknown key and also while no container is set; callers treat both alike.
const AudioData* AudioService::Find(std::string_view key) const {
  const auto* container = _container.Get();
  return container ? container->clips.Find(std::string(key)) : nullptr;
}

AudioService::Track* AudioService::TrackOf(std::string_view key) {
  for (auto& t : _music)
    if (t.key == key) return &t;
  return nullptr;
}

// A null source matches nothing; without that check it would match a track whose own source is
// gone.
AudioService::Track* AudioService::TrackOf(const AudioSource* source) {
  for (auto& t : _music)
    if (source && t.source.Get() == source) return &t;
  return nullptr;
}

AudioSource* AudioService::MusicSource(std::string_view key) const {
  for (const auto& t : _music)
    if (t.key == key) return t.source.Get();
  return nullptr;
}

void AudioService::Initialize() {
  if (_initialized) {
    engine::Debug::LogWarning(engine::LogTag{"AudioService"}, "already initialized");
    return;
  }
  _initialized = true;
  _sfxPool.clear();
  _music.clear();
  _container = PrototypeAudioContainer::Instance();
  if (!_container)
    engine::Debug::LogError(engine::LogTag{"AudioService"}, "no PrototypeAudioContainer: every sound is missing");
  auto* root = engine::GameObject::Create("AudioPoolParent");
  engine::World::Current().Scenes().DontDestroyOnLoad(root);
  _poolParent = root->GetTransform();
  if (auto* container = _container.Get()) {
    for (const auto& [key, data] : container->clips) {
      // Effects get no source here, so TrackOf finds nothing for their keys.
      if (data.audioType != AudioType::Music) continue;
      auto* source = root->AddComponent<AudioSource>();
      source->SetClip(data.audioClip);
      source->SetPlayOnAwake(false);
      source->SetVolume(data.defaultVolume);
      source->SetLoop(true);
      // The default volume is kept apart because the source's own volume is overwritten by scaling
      // and fades.
      _music.push_back({key, source, data.defaultVolume});
    }
  }
  for (int i = 0; i < kPoolSize; ++i) _sfxPool.push_back(MakePlayer());
  // Needs _music filled, since it rescales every track: default 0.6 at a saved 0.5 gives 0.3.
  // Nothing is saved, as the values were just read.
  SetMusicVolume(_settings->MusicVolume(), false);
  SetSoundVolume(_settings->SoundVolume(), false);
}

// Records the player in _players, busy or free, so the destructor reaches it. Putting it in the
// free queue is left to the caller.
SfxComponent* AudioService::MakePlayer() {
  auto* go = engine::GameObject::Create("SFX", _poolParent.Get());
  auto* player = go->AddComponent<SfxComponent>();
  // Every player knows its pool, so each one is reused after it plays.
  player->CreateAudioSource(this);
  _players.push_back(player);
  return player;
}

SfxComponent* AudioService::GetSfxPlayer() {
  while (!_sfxPool.empty()) {
    auto ref = _sfxPool.front();
    _sfxPool.pop_front();
    if (auto* p = ref.Get()) return p;  // a player destroyed with its scene is skipped
  }
  if (!_poolParent) {
    engine::Debug::LogError(engine::LogTag{"AudioService"}, "not initialized: no effect players");
    return nullptr;
  }
  return MakePlayer();
}

// Call once per borrowed player: the queue does not look for duplicates. The position is reset
// because PlaySfx sets none and would otherwise sound where the last positioned effect was.
void AudioService::ReleaseSfxPlayer(SfxComponent& player) {
  if (auto* parent = _poolParent.Get()) player.GetTransform()->SetParent(parent, false);
  player.GetTransform()->SetPosition(engine::Vector3{0, 0, 0});
  _sfxPool.push_back(&player);
}

void AudioService::PlaySfx(std::string_view key, float pitch) {
  const AudioData* data = Find(key);
  // The key is checked before a player is taken, so a failed lookup leaves the pool as it was.
  if (!data) return NotInContainer(key);
  if (auto* player = GetSfxPlayer()) player->PlayAudio(*data, _soundVolume * data->defaultVolume, pitch);
}

void AudioService::PlaySfxAtPosition(const engine::Vector3& position, std::string_view key) {
  const AudioData* data = Find(key);
  if (!data) return NotInContainer(key);
  if (auto* player = GetSfxPlayer()) {
    player->GetTransform()->SetPosition(position);
    player->PlayAudio(*data, _soundVolume * data->defaultVolume, 1.0f);
  }
}

void AudioService::PlayRandomSfxAtPosition(const engine::Vector3& position, const std::vector<std::string>& keys) {
  // With no keys, size() - 1 would wrap round to a huge upper bound.
  if (keys.empty()) return;
  std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
  PlaySfxAtPosition(position, keys[pick(engine::World::Current().Random())]);
}

void AudioService::PlayClip(const core::level_audio::ClipData& clip) {
  if (auto* player = GetSfxPlayer()) player->PlayClip(clip, _soundVolume * clip.defaultVolume);
}

void AudioService::SettleFades() {
  // Running fades see a stale number when they next resume and return without touching their
  // source.
  ++_fade;
  for (auto& t : _music) {
    auto* s = t.source.Get();
    if (!s) continue;
    // Until FadeIn starts its track, the outgoing one is still current. Cut short after 0.2 s, a
    // fade-out from 0.3 stands near 0.24 and goes back to 0.3 here.
    if (s == _currentMusic.Get()) {
      s->SetVolume(TargetVolume(t));
    } else if (s->IsPlaying()) {
      s->Stop();
      s->SetVolume(TargetVolume(t));
    }
  }
}

void AudioService::PlayMusic(std::string_view key, int unused, bool crossfade) {
  (void)unused;
  // An unknown key fails here; an effect's key passes and is turned down by the track lookup
  // below.
  if (!Find(key)) return NotInContainer(key);
  Track* next = TrackOf(key);
  if (!next || !next->source) {
    engine::Debug::LogError(engine::LogTag{"AudioService"}, "" + std::string(key) + " is not a music entry");
    return;
  }
  AudioSource* current = _currentMusic.Get();
  AudioSource* nextSource = next->source.Get();
  if (!crossfade) {
    SettleFades();
    // SettleFades leaves the current track playing, so a different one must be stopped here.
    if (current && current != nextSource && current->IsPlaying()) current->Stop();
    _currentMusic = nextSource;
    nextSource->SetVolume(TargetVolume(*next));
    nextSource->Play();
    return;
  }
  // The track already playing goes on as it is.
  if (current == nextSource && current->IsPlaying()) return;
  SettleFades();
  // Read after SettleFades has raised the counter, so both new fades carry the valid number.
  const std::uint64_t fade = _fade;
  if (current && current->IsPlaying()) FadeOut(current, fade).Forget();
  FadeIn(nextSource, fade).Forget();
}

// Falls in a straight line from the volume at the start: from 0.3, half a second in, to 0.15.
engine::Task<> AudioService::FadeOut(engine::Ref<AudioSource> source, std::uint64_t fade) {
  const auto token = _lifetime.Token();
  const double start = engine::Time::UnscaledTime();
  const float from = source ? source->Volume() : 0.0f;
  for (;;) {
    co_await engine::NextFrame(token);
    if (fade != _fade || !source) co_return;  // settled by a newer change
    const double t = std::min(1.0, (engine::Time::UnscaledTime() - start) / kFadeOutSeconds);
    source->SetVolume(static_cast<float>(from * (1.0 - t)));
    if (t >= 1.0) break;
  }
  source->Stop();
  // The stopped source gets its normal volume back, ready for its next play.
  if (Track* track = TrackOf(source.Get())) source->SetVolume(TargetVolume(*track));
}

// Starts when the outgoing track is about half down, so both fades end about 1 s after the
// request. _currentMusic changes only after the delay.
engine::Task<> AudioService::FadeIn(engine::Ref<AudioSource> source, std::uint64_t fade) {
  const auto token = _lifetime.Token();
  co_await engine::Delay(kFadeInDelaySeconds, engine::DelayType::Unscaled, token);
  if (fade != _fade || !source) co_return;
  // Silenced before Play, so the track does not start at full volume.
  source->SetVolume(0);
  source->Play();
  _currentMusic = source.Get();
  const double start = engine::Time::UnscaledTime();
  for (;;) {
    co_await engine::NextFrame(token);
    if (fade != _fade || !source) co_return;
    const double t = std::min(1.0, (engine::Time::UnscaledTime() - start) / kFadeInSeconds);
    // Aim at the volume as it is now: the player may move the slider during the fade.
    if (Track* track = TrackOf(source.Get())) source->SetVolume(static_cast<float>(TargetVolume(*track) * t));
    if (t >= 1.0) break;
  }
}

void AudioService::StopMusic() {
  // Settling first also drops a fade-in still in its delay, which would otherwise start music
  // after the stop.
  SettleFades();
  if (auto* current = _currentMusic.Get()) current->Stop();
}

// Rescales silent tracks too, so they start at the right level later.
void AudioService::SetMusicVolume(float volume, bool save) {
  _musicVolume = volume;
  for (auto& t : _music)
    if (auto* s = t.source.Get()) s->SetVolume(TargetVolume(t));
  if (save) {
    _settings->SetMusicVolume(volume);
    _settings->Save();
  }
}

void AudioService::SetSoundVolume(float volume, bool save) {
  _soundVolume = volume;
  // An unsaved change affects only effects started afterwards; the vehicles are told only when the
  // volume is saved.
  if (!save) return;
  _settings->SetSoundVolume(volume);
  _settings->Save();
  std::shared_ptr<contracts::IVehicleSoundVolumes> vehicles;
  if (foundation::injection::ServiceLocator::TryResolve(vehicles) && vehicles)
    vehicles->SetAllVehicleSoundVolumes(volume);
}

// Reads the saved setting, not _soundVolume, so an unsaved change does not show here.
float AudioService::GetSoundVolume() const { return _isSoundMuted ? 0.0f : _settings->SoundVolume(); }

}  // namespace services::audio
