#pragma once
#include "traffic/vehicles/traffic_vehicle_behaviour.h"
#include "traffic/lights/vehicle_light_definition.h"

namespace traffic::vehicles {

// The brake, tail and head lamps of a traffic car; all off when the car is made.
class TrafficVehicleLightBehaviour : public TrafficVehicleBehaviour {
 public:
  ENGINE_CLONEABLE(TrafficVehicleLightBehaviour)

  traffic::lights::VehicleLightDefinition brakelights;
  traffic::lights::VehicleLightDefinition taillights;
  traffic::lights::VehicleLightDefinition headlights;

  // Tail and head lamps on or off; the brake lamps stay as they are.
  void SetRunningLights(bool on);

  template <class V>
  void VisitFields(V& v) {
    v("brakelights", brakelights);
    v("taillights", taillights);
    v("headlights", headlights);
  }
  void RemapReferences(const engine::ObjectMap& map) override;

 protected:
  void OnInitialized() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

}  // namespace traffic::vehicles

ENGINE_TYPE_NAME(traffic::vehicles::TrafficVehicleLightBehaviour, "Traffic.Vehicles.TrafficVehicleLightBehaviour");
