#pragma once
#include "foundation/behaviours/behaviour_controller.h"
#include "traffic/vehicles/traffic_vehicle.h"

namespace traffic::vehicles {

// The base of a traffic car's behaviours; reaches its car as Vehicle().
class TrafficVehicleBehaviour : public foundation::behaviours::GameBehaviour<TrafficVehicle> {
 public:
  [[nodiscard]] TrafficVehicle* Vehicle() const { return typedController.Get(); }

 protected:
  TrafficVehicleBehaviour() = default;
  TrafficVehicleBehaviour(const TrafficVehicleBehaviour& other) = default;
};

}  // namespace traffic::vehicles
