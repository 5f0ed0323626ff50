#include "services/audio/types.h"

#include "core/level_audio/types.h"

namespace services::audio {

void RegisterServicesAudioTypes() { core::level_audio::RegisterCoreLevelAudioTypes(); }

}  // namespace services::audio
