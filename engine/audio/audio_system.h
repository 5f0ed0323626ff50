#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"

namespace engine {
class World;
}

namespace engine::audio {

class AudioSource;
class AudioListener;
class EngineSound;

// The world's sound: the backend, the mixer groups, the listener and every enabled source.
// At the start of each frame playback moves on by the frame's unscaled delta; after the render
// step the voices that sound are handed to the backend. A world extension
// (world.GetExtension<AudioSystem>()): start-up picks its backend; made on first use otherwise,
// with the null backend.
class AudioSystem {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Chosen once at start-up; none puts the null backend back.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  [[nodiscard]] AudioBackend& Backend() { return *_backend; }
  template <class T>
  [[nodiscard]] T* BackendAs() {
    return dynamic_cast<T*>(_backend.get());
  }
  // The SDL device when one opens, else the null backend.
  void UseDeviceIfPresent();

  [[nodiscard]] AudioMixer& Mixer() { return _mixer; }
  [[nodiscard]] AudioListener* Listener() const;

  // Distance gain and pan for a sound at a position, heard by the given listener or the world's
  // (1 and 0 when flat or without listener). Logarithmic roll-off from the minimum distance,
  // held at the maximum distance's level beyond it.
  struct Placement {
    float gain = 1;
    float pan = 0;
  };
  [[nodiscard]] Placement Place(const Vector3& position, float spatialBlend, float minDistance, float maxDistance,
                                float spread, const AudioListener* listener = nullptr) const;

  [[nodiscard]] std::uint64_t NextVoiceId() { return ++_lastVoiceId; }
  void Report(const PlayEvent& event) { _backend->OnPlay(event); }

  void Add(AudioSource* s);
  void Remove(AudioSource* s);
  void Add(AudioListener* l);
  void Remove(AudioListener* l);
  void Add(EngineSound* e);
  void Remove(EngineSound* e);
  [[nodiscard]] const std::vector<AudioSource*>& Sources() const { return _sources; }

  void AdvancePlayback(double seconds);
  // Builds this frame's voices and submits them.
  void SubmitFrame();
  [[nodiscard]] const std::vector<Voice>& LastVoices() const { return _voices; }

 private:
  std::unique_ptr<AudioBackend> _backend;
  AudioMixer _mixer;
  std::vector<AudioSource*> _sources;
  std::vector<AudioListener*> _listeners;
  std::vector<EngineSound*> _engineSounds;
  std::vector<Voice> _voices;
  std::uint64_t _lastVoiceId = 0;
};

}  // namespace engine::audio
