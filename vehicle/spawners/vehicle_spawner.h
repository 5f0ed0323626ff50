#pragma once
#include <map>
#include <memory>
#include <vector>

#include "core/vehicles/vehicle_config.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/tasks/task.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "foundation/loader/load_response.h"
#include "traffic/roads/road_data.h"
#include "vehicle/contracts/vehicle_contracts.h"

namespace vehicle::spawners {

using engine::vehiclekit::VehicleController;

// Turns a catalogue entry into a live car. One spawner per scope; the car behaviours see it
// through the narrower contract it extends.
class IVehicleSpawner : public vehicle::contracts::IVehicleSpawner {
 public:
  virtual engine::Task<VehicleController*> Spawn(const core::vehicles::VehicleConfig* config, engine::Transform* parent,
                                                 engine::Vector3 localPosition, engine::Quaternion localRotation) = 0;
  virtual engine::Task<VehicleController*> SpawnOnLane(const core::vehicles::VehicleConfig* config,
                                                       engine::Transform* parent, engine::Quaternion localRotation,
                                                       const traffic::roads::RoadData* roadData, int laneIndex,
                                                       int waypointIndex) = 0;
  virtual void PlaceVehicle(VehicleController* vehicle, engine::Vector3 position) = 0;
  virtual void ReleaseAllVehicles() = 0;
};

// What every spawner shares: instantiation, the list of spawned cars, placement on the road.
class VehicleSpawner : public IVehicleSpawner {
 public:
  // Every car registered and not removed, in spawn order; one list per world, shared by scopes.
  static std::vector<VehicleController*>& SpawnedVehicles();
  static engine::Event<VehicleController*>& OnVehicleSpawned();
  static engine::Event<VehicleController*>& OnVehicleDespawned();

  engine::Task<VehicleController*> Spawn(const core::vehicles::VehicleConfig* config, engine::Transform* parent,
                                         engine::Vector3 localPosition, engine::Quaternion localRotation) override;
  engine::Task<VehicleController*> SpawnOnLane(const core::vehicles::VehicleConfig* config, engine::Transform* parent,
                                               engine::Quaternion localRotation,
                                               const traffic::roads::RoadData* roadData, int laneIndex,
                                               int waypointIndex) override;
  void PlaceVehicle(VehicleController* vehicle, engine::Vector3 position) override;
  void PlaceOnPath(VehicleController* vehicle, float speed) override;
  void NotifyVehicleRemoved(VehicleController* vehicle) override;
  void ReleaseAllVehicles() override;

  // The position at which the car is to stand, by this spawner's rule.
  [[nodiscard]] virtual engine::Vector3 GetPlacementPosition(VehicleController* vehicle, engine::Vector3 position) = 0;

 protected:
  engine::Task<engine::GameObject*> LoadVehicle(const core::vehicles::VehicleConfig* config, engine::Transform* parent,
                                                engine::Vector3 position, engine::Quaternion rotation);
  VehicleController* InitializeVehicle(engine::GameObject* object, engine::Vector3 position);
  // The distance from the first wheel's centre (raised by lift) straight down to the road; none
  // when no road is hit or the car has no wheels.
  static bool CastToRoad(VehicleController* vehicle, float lift, float& radius, float& distance);
};

class TestSuiteVehicleSpawner final : public VehicleSpawner {
 public:
  engine::Vector3 GetPlacementPosition(VehicleController* vehicle, engine::Vector3 position) override;
};

// Shows one car at a time in the garage and keeps its catalogue neighbours loaded.
class MainMenuVehicleSpawner final : public VehicleSpawner {
 public:
  ~MainMenuVehicleSpawner() override;

  // Shows the config's car at the position; the neighbours load beside it. Fails when the
  // shown car cannot be loaded, instead of waiting for it for ever.
  engine::Task<VehicleController*> Spawn(const core::vehicles::VehicleConfig* config, engine::Transform* parent,
                                         engine::Vector3 position, engine::Quaternion rotation) override;
  engine::Vector3 GetPlacementPosition(VehicleController* vehicle, engine::Vector3 position) override;

  // Catalogue indexes to keep loaded around the selected one: selected, +1, -1, +2, -2 ...
  [[nodiscard]] static std::vector<int> PreloadOrder(int selectedIndex, int count, int range);

  int preloadRange = 2;
  std::vector<int> wantedIndexes;
  std::map<int, foundation::loader::LoadResponse<engine::GameObject>> loadedVehicles;
  std::map<int, foundation::loader::LoadResponse<engine::GameObject>> loadingVehicles;
  int selectedIndex = 0;
  engine::Vector3 spawnPosition{0};
  engine::Quaternion spawnRotation{1, 0, 0, 0};

 private:
  void OnVehicleLoaded(foundation::loader::LoadResponse<engine::GameObject> response, int index);
  engine::Task<> ShowVehicle(engine::Ref<engine::GameObject> object);
  [[nodiscard]] bool IsWanted(int index) const;
  engine::Task<> LoadOne(int index, const core::vehicles::VehicleConfig* config);

  std::map<int, bool> _failed;  // the shown car's load failed: the wait ends
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vehicle::spawners
