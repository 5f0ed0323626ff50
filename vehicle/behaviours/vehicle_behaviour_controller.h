#pragma once
#include "engine/core/type_name.h"
#include "foundation/behaviours/behaviour_controller.h"

namespace engine::vehiclekit {
class VehicleController;
}

namespace vehicle::behaviours {

// The behaviour controller of a car: it sits on the object of the vehicle kit's controller.
class VehicleBehaviourController final : public foundation::behaviours::BehaviourController {
 public:
  VehicleBehaviourController() = default;
  VehicleBehaviourController(const VehicleBehaviourController& other) = default;
  ENGINE_CLONEABLE(VehicleBehaviourController)

  // The car's vehicle controller (on this object, else above it), or none.
  [[nodiscard]] engine::vehiclekit::VehicleController* GetVehicleController() const;
};

}  // namespace vehicle::behaviours

ENGINE_TYPE_NAME(vehicle::behaviours::VehicleBehaviourController, "Vehicle.Behaviours.VehicleBehaviourController");
