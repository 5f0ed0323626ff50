/*
 * Enters the audio components in the shared type registry in one call, so a further component has
 * a single list to join.
 */
#include "engine/audio/types.h"

#include "engine/audio/audio_reverb_zone.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/engine_sound.h"
#include "engine/serialization/type_registry.h"

namespace engine::audio {

void RegisterAudioTypes() {
  auto& registry = serialization::TypeRegistry::Instance();
  registry.Register<AudioSource>();
  registry.Register<AudioListener>();
  registry.Register<AudioReverbZone>();
  registry.Register<EngineSound>();
}

}  // namespace engine::audio
