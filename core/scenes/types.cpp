/*
 * Makes the additive scene holder known to the type registry, so its asset can be read.
 */
#include "core/scenes/types.h"

#include "core/scenes/scene_loader.h"
#include "engine/serialization/type_registry.h"

namespace core::scenes {

void RegisterScenesTypes() {
  engine::serialization::TypeRegistry::Instance().Register<AdditiveSceneReferencesHolder>();
}

}  // namespace core::scenes
