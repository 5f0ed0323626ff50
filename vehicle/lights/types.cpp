/*
 * Registers LensFlare with the shared type registry, so callers need no lens flare header.
 */
#include "vehicle/lights/types.h"

#include "engine/serialization/type_registry.h"
#include "vehicle/lights/lens_flare.h"

namespace vehicle::lights {

void RegisterLightsTypes() { engine::serialization::TypeRegistry::Instance().RegisterAll<LensFlare>(); }

}  // namespace vehicle::lights
