/*
 * Adds VehicleInfoPanel and GarageVehicleSelectorScreen to the one shared type registry in a
 * single call.
 */
#include "ui/garage/types.h"

#include "engine/serialization/type_registry.h"
#include "ui/garage/garage_vehicle_selector_screen.h"

namespace ui::garage {

void RegisterGarageTypes() {
  engine::serialization::TypeRegistry::Instance().RegisterAll<VehicleInfoPanel, GarageVehicleSelectorScreen>();
}

}  // namespace ui::garage
