/*
 * Hands the gameplay camera component to the shared type registry, the only type this library
 * registers here.
 */
#include "vehicle/gameplaycamera/types.h"

#include "engine/serialization/type_registry.h"
#include "vehicle/gameplaycamera/vehicle_gameplay_camera.h"

namespace vehicle::gameplaycamera {

void RegisterGameplayCameraTypes() {
  engine::serialization::TypeRegistry::Instance().RegisterAll<VehicleGameplayCamera>();
}

}  // namespace vehicle::gameplaycamera
