/*
 * Adds the car controller and two mobile input components to the shared type registry; another
 * component that content must name needs its own line here.
 */
#include "engine/vehiclekit/types.h"

#include "engine/serialization/type_registry.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "engine/vehiclekit/vehicle_input.h"

namespace engine::vehiclekit {

void RegisterVehicleKitTypes() {
  auto& registry = serialization::TypeRegistry::Instance();
  registry.Register<VehicleController>();
  registry.Register<MobileInputButton>();
  registry.Register<MobileVehicleInputProvider>();
}

}  // namespace engine::vehiclekit
