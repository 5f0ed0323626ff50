/*
 * Finds the car's vehicle kit controller by searching upwards from this object on each call;
 * nothing is cached here.
 */
#include "vehicle/behaviours/vehicle_behaviour_controller.h"

#include "engine/core/game_object.h"
#include "engine/vehiclekit/vehicle_controller.h"

namespace vehicle::behaviours {

engine::vehiclekit::VehicleController* VehicleBehaviourController::GetVehicleController() const {
  return GetComponentInParent<engine::vehiclekit::VehicleController>(true);
}

}  // namespace vehicle::behaviours
