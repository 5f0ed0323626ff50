#pragma once
#include <vector>

#include "engine/core/game_object.h"
#include "engine/tasks/task.h"
#include "traffic/roads/traffic_vehicle_data.h"

namespace traffic::vehicles {

class TrafficVehicle;

// Where the spawner takes traffic cars from and returns them to.
class ITrafficVehicleSource {
 public:
  virtual ~ITrafficVehicleSource() = default;

  // The models loaded for the level.
  [[nodiscard]] virtual const std::vector<const roads::TrafficVehicleData*>& LoadedVehicleData() const = 0;
  // Loads the map's models; a failure leaves the list empty (logged).
  virtual engine::Task<> LoadTrafficVehicleData(const roads::TrafficSystemGameMapData* mapTrafficData,
                                                engine::GameObject* levelScopeObject) = 0;
  // Loads the models' templates and makes one pool per model.
  virtual engine::Task<> LoadVehiclesForPool() = 0;
  // A car of the model from its pool; none when the model has no pool.
  virtual TrafficVehicle* GetVehicle(const roads::TrafficVehicleData* data) = 0;
  // Puts a car back into its model's pool; none does nothing.
  virtual void ReturnVehicle(TrafficVehicle* vehicle) = 0;
  [[nodiscard]] virtual bool IsReleased() const = 0;
  // true: returns every car still out, then ends the pools.
  virtual void SetReleased(bool released) = 0;
};

}  // namespace traffic::vehicles
