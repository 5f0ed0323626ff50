/*
 * Passes audio type registration on to the level audio library.
 */
#include "services/audio/types.h"

#include "core/level_audio/types.h"

namespace services::audio {

void RegisterAudioTypes() { core::level_audio::RegisterLevelAudioTypes(); }

}  // namespace services::audio
