#pragma once
#include <vector>

#include "engine/vehiclekit/vehicle_controller.h"
#include "services/contracts/vehicle_sound_volumes.h"
#include "vehicle/contracts/vehicle_contracts.h"
#include "vehicle/spawners/vehicle_spawner.h"

namespace traffic::ai {

using engine::vehiclekit::VehicleController;

// The player's car as the rest of the scope sees it, and every spawned car.
class IVehicleService {
 public:
  virtual ~IVehicleService() = default;
  [[nodiscard]] virtual VehicleController* GetActiveLocalVehicle() const = 0;
  virtual void SetActiveLocalVehicle(VehicleController* vehicle) = 0;
  // The spawners' own list, not a copy.
  [[nodiscard]] virtual std::vector<VehicleController*>& GetAllVehicles() = 0;
};

class VehicleService final : public IVehicleService,
                             public vehicle::contracts::IVehicleService,
                             public services::contracts::IVehicleSoundVolumes {
 public:
  [[nodiscard]] VehicleController* ActiveLocalVehicle() const override { return GetActiveLocalVehicle(); }
  // A car destroyed since it was set reads as none.
  [[nodiscard]] VehicleController* GetActiveLocalVehicle() const override { return _activeLocalVehicle.Get(); }
  void SetActiveLocalVehicle(VehicleController* vehicle) override { _activeLocalVehicle = vehicle; }
  [[nodiscard]] std::vector<VehicleController*>& GetAllVehicles() override {
    return vehicle::spawners::VehicleSpawner::SpawnedVehicles();
  }
  // Every spawned car's kit sounds and its engine sound's wind follow the volume.
  void SetAllVehicleSoundVolumes(float volume) override;

 private:
  engine::Ref<VehicleController> _activeLocalVehicle;
};

}  // namespace traffic::ai
