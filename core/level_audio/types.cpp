/*
 * Registers the one level audio asset type, looking it up first so that each later call leaves the
 * registry as it is.
 */
#include "core/level_audio/types.h"

#include "core/level_audio/prototype_audio_container.h"
#include "engine/serialization/type_registry.h"

namespace core::level_audio {

void RegisterLevelAudioTypes() {
  auto& registry = engine::serialization::TypeRegistry::Instance();
  if (!registry.FindOf<PrototypeAudioContainer>()) registry.Register<PrototypeAudioContainer>();
}

}  // namespace core::level_audio
