#pragma once
#include "race/contracts/race_services.h"

namespace services::audio {
class IAudioService;
}

namespace race::wiring {

// The race's music and effects through the game's audio service.
class AudioForRace : public contracts::IRaceAudio {
 public:
  explicit AudioForRace(services::audio::IAudioService& audio) : _audio(audio) {}
  void PlayMusic(const std::string& key, bool crossFade) override;
  void StopMusic() override;
  void PlaySfx(const std::string& key, float pitch) override;

 private:
  services::audio::IAudioService& _audio;
};

}  // namespace race::wiring
