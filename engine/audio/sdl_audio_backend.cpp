/*
 * Plays the submitted voices on an SDL audio device. Submit stores the frame's voices in the
 * mixer, while SDL calls Callback from its own audio thread to render from that same mixer, so
 * both hold the mutex. CreateSdlAudioBackend starts the audio subsystem before it opens the
 * device, and returns null after a log line if either step fails.
 */
#include <SDL2/SDL.h>

#include <mutex>

#include "engine/audio/audio_backend.h"
#include "engine/core/log.h"

namespace engine::audio {
namespace {

class SdlAudioBackend final : public AudioBackend {
 public:
  SdlAudioBackend() = default;
  ~SdlAudioBackend() override {
    // Closing the device ends the callbacks, which use this object's mutex and mixer, so it comes
    // before the members are destroyed.
    if (_device) SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  bool Open() {
    SDL_AudioSpec want{};
    want.freq = AudioClip::kDefaultSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    // The final 0 allows no changes to the format: SDL converts if the hardware differs, and
    // Callback can count on stereo floats.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &_have, 0);
    if (!_device) return false;
    // SDL opens a device paused; without this call the callback would not run.
    SDL_PauseAudioDevice(_device, 0);
    return true;
  }

  [[nodiscard]] std::string_view Name() const override { return "sdl"; }
  void OnPlay(const PlayEvent&) override {}
  void Submit(const std::vector<Voice>& voices) override {
    std::lock_guard lock(_mutex);
    _mixer.SetVoices(voices);
  }

 private:
  static void Callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudioBackend*>(user);
    std::lock_guard lock(self->_mutex);
    // A stereo frame is two floats, 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
    self->_mixer.Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)),
                        self->_have.freq);
  }

  SDL_AudioDeviceID _device = 0;
  SDL_AudioSpec _have{};
  std::mutex _mutex;
  VoiceMixer _mixer;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlAudioBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::Log(std::string("[Audio] no audio driver (") + SDL_GetError() + "); sound stays silent");
    return nullptr;
  }
  auto backend = std::make_unique<SdlAudioBackend>();
  if (!backend->Open()) {
    Debug::Log(std::string("[Audio] no audio device (") + SDL_GetError() + "); sound stays silent");
    return nullptr;  // the destructor quits the subsystem again
  }
  return backend;
}

}  // namespace engine::audio
