#pragma once
#include "engine/core/object.h"

namespace engine::vehiclekit {
class VehicleController;
}

namespace core::vehicles {

class VehiclePathRuntimeData;

// What a car's path trackers read of the behaviour that owns them (the vehicle path
// behaviour): the car, the forward-prediction settings and which tracker steers the car.
class IVehiclePathBehaviour {
 public:
  virtual ~IVehiclePathBehaviour() = default;

  [[nodiscard]] virtual engine::vehiclekit::VehicleController* GetVehicleController() const = 0;
  // Search from a point ahead of the car instead of the car itself.
  [[nodiscard]] virtual bool UseForwardPrediction() const = 0;
  [[nodiscard]] virtual float PredictionVelocityMultiplier() const = 0;
  [[nodiscard]] virtual float MinPredictionDistance() const = 0;
  [[nodiscard]] virtual float MaxPredictionDistance() const = 0;
  // The tracker of the level's main road, or null before it is built.
  [[nodiscard]] virtual VehiclePathRuntimeData* MainSteerPathData() const = 0;
  // The object named in the trackers' log lines (the car's scene object or the behaviour).
  [[nodiscard]] virtual const engine::Object* PathLogContext() const = 0;
};

}  // namespace core::vehicles
