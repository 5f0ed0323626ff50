/*
 * Forwards lamp changes to three light definitions, switching the brake lamps separately from the
 * running lights.
 */
#include "traffic/vehicles/traffic_vehicle_light_behaviour.h"

namespace traffic::vehicles {

using Status = traffic::lights::VehicleLightDefinition::Status;

void TrafficVehicleLightBehaviour::RemapReferences(const engine::ObjectMap& map) {
  brakelights.RemapReferences(map);
  taillights.RemapReferences(map);
  headlights.RemapReferences(map);
}

void TrafficVehicleLightBehaviour::OnInitialized() {
  // Forced, so the off state is applied and announced even at the start, when no lamp has been
  // switched on.
  brakelights.SetStatus(Status::Off, true);
  taillights.SetStatus(Status::Off, true);
  headlights.SetStatus(Status::Off, true);
}

void TrafficVehicleLightBehaviour::SetRunningLights(bool on) {
  const Status status = on ? Status::On : Status::Off;
  taillights.SetStatus(status, false);
  headlights.SetStatus(status, false);
}

}  // namespace traffic::vehicles
