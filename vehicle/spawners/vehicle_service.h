#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "services/contracts/vehicle_sound_volumes.h"
#include "vehicle/contracts/vehicle_contracts.h"
#include "vehicle/spawners/vehicle_spawner.h"

namespace engine::audio {
class EngineSound;
}

namespace vehicle::spawners {

using engine::vehiclekit::VehicleController;

// The scope's vehicle service: the player's car as the race set it, the spawners' list, and the
// saved sound volume on every spawned car.
class VehicleService final : public contracts::IVehicleService, public services::contracts::IVehicleSoundVolumes {
 public:
  // A car destroyed since it was set reads as none.
  [[nodiscard]] VehicleController* GetActiveLocalVehicle() const override { return _activeLocalVehicle.Get(); }
  void SetActiveLocalVehicle(VehicleController* vehicle) override { _activeLocalVehicle = vehicle; }
  [[nodiscard]] std::vector<VehicleController*>& GetAllVehicles() override { return VehicleSpawner::SpawnedVehicles(); }
  // Every spawned car's kit sounds and its engine sounds' wind follow the volume.
  void SetAllVehicleSoundVolumes(float volume) override;

 private:
  engine::Ref<VehicleController> _activeLocalVehicle;
  std::vector<engine::audio::EngineSound*> _engineSounds;  // reused, so a volume change makes no list
};

}  // namespace vehicle::spawners
