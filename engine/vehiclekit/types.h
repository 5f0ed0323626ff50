#pragma once

namespace engine::vehiclekit {

// Registers the vehicle kit's components with the type registry so prefab and scene files can
// name them. Safe to call more than once.
void RegisterVehicleKitTypes();

}  // namespace engine::vehiclekit
