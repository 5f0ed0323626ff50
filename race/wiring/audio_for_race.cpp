/*
 * Forwards the race's audio calls straight to the audio service; PlayMusic adds a fixed 0 between
 * key and cross-fade flag.
 */
#include "race/wiring/audio_for_race.h"

#include "services/audio/i_audio_service.h"

namespace race::wiring {

void AudioForRace::PlayMusic(const std::string& key, bool crossFade) { _audio.PlayMusic(key, 0, crossFade); }
void AudioForRace::StopMusic() { _audio.StopMusic(); }
void AudioForRace::PlaySfx(const std::string& key, float pitch) { _audio.PlaySfx(key, pitch); }

}  // namespace race::wiring
