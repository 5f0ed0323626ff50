/*
 * Hands the camera config variable, car config and car catalogue classes to the engine's shared
 * type registry in a single call.
 */
#include "core/vehicles/types.h"

#include "core/vehicles/camera_config.h"
#include "core/vehicles/vehicle_config.h"
#include "core/vehicles/vehicle_data_container.h"
#include "engine/serialization/type_registry.h"

namespace core::vehicles {

void RegisterVehiclesTypes() {
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<CameraConfigVariable, VehicleConfig, VehicleDataContainer>();
}

}  // namespace core::vehicles
