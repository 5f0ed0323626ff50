/*
 * Hands the traffic vehicle and its five behaviours to the process-wide type registry in one call.
 */
#include "traffic/vehicles/types.h"

#include "engine/serialization/type_registry.h"
#include "traffic/vehicles/traffic_body_behaviour.h"
#include "traffic/vehicles/traffic_vehicle.h"
#include "traffic/vehicles/traffic_vehicle_light_behaviour.h"
#include "traffic/vehicles/traffic_vehicle_sensor_behaviour.h"
#include "traffic/vehicles/traffic_vehicle_suspension_behaviour.h"
#include "traffic/vehicles/traffic_vehicle_wheel_behaviour.h"

namespace traffic::vehicles {

void RegisterTrafficVehiclesTypes() {
  // Types are passed as template arguments, so one added here also needs its header included
  // above.
  engine::serialization::TypeRegistry::Instance()
      .RegisterAll<TrafficVehicle, TrafficBodyBehaviour, TrafficVehicleLightBehaviour, TrafficVehicleSensorBehaviour,
                   TrafficVehicleSuspensionBehaviour, TrafficVehicleWheelBehaviour>();
}

}  // namespace traffic::vehicles
