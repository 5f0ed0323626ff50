/*
 * Adds two component types to the shared type registry, at most once.
 */
#include "vehicle/ik/types.h"

#include "engine/serialization/type_registry.h"
#include "vehicle/ik/driver_character.h"
#include "vehicle/ik/humanoid_character_ik.h"

namespace vehicle::ik {

void RegisterIKTypes() {
  // DriverCharacter is registered last, so finding it means an earlier call got through both.
  if (engine::serialization::TypeRegistry::Instance().FindOf<DriverCharacter>()) return;
  engine::serialization::TypeRegistry::Instance().RegisterAll<HumanoidCharacterIK>();
  engine::serialization::TypeRegistry::Instance().RegisterAll<DriverCharacter>();
}

}  // namespace vehicle::ik
