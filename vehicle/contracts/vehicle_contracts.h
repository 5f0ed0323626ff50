#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/type_name.h"

namespace engine::vehiclekit {
class VehicleController;
}
namespace traffic::roads {
class RoadData;
struct TrafficSystemLevelData;
}  // namespace traffic::roads

// What the car behaviours ask of the services around them. The vehicle service, the spawner,
// the level service and the core service implement these (or register adapters in their
// scopes), so the car code needs neither the race nor the game flow to be built.
namespace vehicle::contracts {

// The player's car as the rest of the scope sees it, and every spawned car.
class IVehicleService {
 public:
  virtual ~IVehicleService() = default;
  // The local player's car, or none before the race sets it.
  [[nodiscard]] virtual engine::vehiclekit::VehicleController* GetActiveLocalVehicle() const = 0;
  virtual void SetActiveLocalVehicle(engine::vehiclekit::VehicleController* vehicle) = 0;
  // The spawners' own list, not a copy.
  [[nodiscard]] virtual std::vector<engine::vehiclekit::VehicleController*>& GetAllVehicles() = 0;
};

// The spawner of the current scope, as the car behaviours use it.
class IVehicleSpawner {
 public:
  virtual ~IVehicleSpawner() = default;
  // Puts the car on the current point of its main path, facing the next one, turning no more,
  // moving at `speed` metres per second along the path.
  virtual void PlaceOnPath(engine::vehiclekit::VehicleController* vehicle, float speed) = 0;
  // The car goes away: take it out of the list of spawned cars.
  virtual void NotifyVehicleRemoved(engine::vehiclekit::VehicleController* vehicle) = 0;
};

// The level's weather flags.
struct LevelWeather {
  bool sunny = false;
  bool rainy = false;
  bool snowy = false;
};

// What the car behaviours read of the level being played (the level service in a level scope).
class ILevelVehicleContext {
 public:
  virtual ~ILevelVehicleContext() = default;
  // Set by the race's load step once the player's car and every opponent stand.
  [[nodiscard]] virtual bool AreVehiclesSpawned() const = 0;
  [[nodiscard]] virtual LevelWeather Weather() const = 0;
  // The level's main road when it loaded, else none.
  [[nodiscard]] virtual const traffic::roads::RoadData* MainRoad() const = 0;
  // One entry per traffic road in load order; none for a road that failed to load.
  [[nodiscard]] virtual std::vector<const traffic::roads::RoadData*> TrafficRoads() const = 0;
  // The level's traffic data, or none.
  [[nodiscard]] virtual const traffic::roads::TrafficSystemLevelData* TrafficSystemLevelData() const = 0;
  // Whether the level's race is a classic race with computer opponents listed.
  [[nodiscard]] virtual bool IsClassicRaceWithOpponents() const { return false; }
  // The paint of the first listed opponent of that car that asks for its own, or none.
  [[nodiscard]] virtual std::optional<engine::Color> OpponentBodyColor(std::string_view vehicleId) const {
    (void)vehicleId;
    return std::nullopt;
  }
};

// The state of the main game flow, as far as the car behaviours tell states apart.
enum class GamePhase { Other, MainMenu, GamePlay };

// Gives the main game state machine's current state (the core service).
class IGamePhaseSource {
 public:
  virtual ~IGamePhaseSource() = default;
  [[nodiscard]] virtual GamePhase CurrentGamePhase() const = 0;
};

}  // namespace vehicle::contracts

ENGINE_TYPE_NAME(vehicle::contracts::IVehicleService, "Vehicle.Contracts.IVehicleService");
ENGINE_TYPE_NAME(vehicle::contracts::IVehicleSpawner, "Vehicle.Contracts.IVehicleSpawner");
ENGINE_TYPE_NAME(vehicle::contracts::ILevelVehicleContext, "Vehicle.Contracts.ILevelVehicleContext");
ENGINE_TYPE_NAME(vehicle::contracts::IGamePhaseSource, "Vehicle.Contracts.IGamePhaseSource");
