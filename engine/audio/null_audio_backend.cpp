/*
 * Counts the recorded play events whose clip name matches the given one exactly.
 */
#include <algorithm>

#include "engine/audio/audio_backend.h"

namespace engine::audio {

int NullAudioBackend::CountPlayed(std::string_view clip) const {
  return static_cast<int>(
      std::count_if(_played.begin(), _played.end(), [&](const PlayEvent& e) { return e.clip == clip; }));
}

}  // namespace engine::audio
