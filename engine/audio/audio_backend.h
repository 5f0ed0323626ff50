#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/voice.h"

namespace engine::audio {

// Where sound goes. The audio system tells it about every play and, once a frame, hands it the
// voices that sound now.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  [[nodiscard]] virtual std::string_view Name() const = 0;
  virtual void OnPlay(const PlayEvent& event) = 0;
  virtual void Submit(const std::vector<Voice>& voices) = 0;
};

// Silent: for tests, CI and headless runs. Records every play and the last frame's voices.
class NullAudioBackend final : public AudioBackend {
 public:
  [[nodiscard]] std::string_view Name() const override { return "null"; }
  void OnPlay(const PlayEvent& event) override { _played.push_back(event); }
  void Submit(const std::vector<Voice>& voices) override {
    _voices = voices;
    ++_submitCount;
  }

  [[nodiscard]] const std::vector<PlayEvent>& Played() const { return _played; }
  [[nodiscard]] const std::vector<Voice>& Voices() const { return _voices; }
  [[nodiscard]] int SubmitCount() const { return _submitCount; }
  // How many plays named this clip.
  [[nodiscard]] int CountPlayed(std::string_view clip) const;
  void ClearPlayed() { _played.clear(); }

 private:
  std::vector<PlayEvent> _played;
  std::vector<Voice> _voices;
  int _submitCount = 0;
};

// Plays on the default SDL2 audio device; none when SDL has no device (no sound card, dummy
// driver), in which case the caller keeps the null backend.
std::unique_ptr<AudioBackend> CreateSdlAudioBackend();

}  // namespace engine::audio
