/*
 * Enters the lamp component type into the engine's shared type registry in one call.
 */
#include "traffic/lights/types.h"

#include "engine/serialization/type_registry.h"
#include "traffic/lights/lens_flare.h"

namespace traffic::lights {

void RegisterLightsTypes() { engine::serialization::TypeRegistry::Instance().RegisterAll<LensFlare>(); }

}  // namespace traffic::lights
