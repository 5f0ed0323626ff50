/*
 * Resolves a car's stored id to its config through the catalogue on each call and keeps no
 * pointer, so a changed id takes effect at the next lookup.
 */
#include "core/vehicles/owned_vehicle_data.h"

#include "core/vehicles/vehicle_data_container.h"
#include "engine/core/log.h"

namespace core::vehicles {

VehicleConfig* OwnedVehicleData::GetVehicleConfig() const {
  const VehicleDataContainer* catalogue = VehicleDataContainer::Instance();
  if (!catalogue) {
    engine::Debug::LogError(engine::LogTag{"VehicleDataContainer"},
                            "the car catalogue is missing; " + vehicleId + " not found");
    return nullptr;
  }
  return catalogue->GetVehicleConfig(vehicleId);
}

void OwnedVehicleData::SetVehicleConfig(const VehicleConfig* config) {
  // Only the id is kept, so a config that shares its id with an earlier one resolves to that
  // earlier one.
  vehicleId = config ? config->vehicleId : std::string();
}

}  // namespace core::vehicles
