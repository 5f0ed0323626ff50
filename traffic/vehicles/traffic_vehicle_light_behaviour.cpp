#include "traffic/vehicles/traffic_vehicle_light_behaviour.h"

namespace traffic::vehicles {

using Status = vehicle::lights::VehicleLightDefinition::Status;

namespace {
// Copies a group's authored parts (its events belong to the original).
void CopyDefinition(vehicle::lights::VehicleLightDefinition& to, const vehicle::lights::VehicleLightDefinition& from) {
  to._status = from._status;
  to._onColor = from._onColor;
  to._offColor = from._offColor;
  to.lightsOnObjects = from.lightsOnObjects;
  to.emissionMaterials = from.emissionMaterials;
  to.lensFlares = from.lensFlares;
}
}  // namespace

TrafficVehicleLightBehaviour::TrafficVehicleLightBehaviour(const TrafficVehicleLightBehaviour& other)
    : TrafficVehicleBehaviour(other) {
  CopyDefinition(brakelights, other.brakelights);
  CopyDefinition(taillights, other.taillights);
  CopyDefinition(headlights, other.headlights);
}

void TrafficVehicleLightBehaviour::RemapReferences(const engine::ObjectMap& map) {
  brakelights.RemapReferences(map);
  taillights.RemapReferences(map);
  headlights.RemapReferences(map);
}

void TrafficVehicleLightBehaviour::OnInitialized() {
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
