#pragma once
#include <optional>

#include "race/contracts/race_services.h"
#include "race/contracts/race_vehicle.h"

namespace vehicle::cameras {
class IGameCameraService;
class IRaceCamera;
}  // namespace vehicle::cameras
namespace vehicle::behaviours {
class VehicleGameplayDynamics;
class VehicleCrashBehaviour;
}  // namespace vehicle::behaviours

namespace race::wiring {

// The level's camera service, as the race switches it.
class CameraServiceForRace : public contracts::IRaceCameraService {
 public:
  explicit CameraServiceForRace(vehicle::cameras::IGameCameraService& service) : _service(service) {}

  void SwitchCamera(contracts::GameCameraType type, std::optional<contracts::RaceCameraType> subType) override;
  [[nodiscard]] contracts::IRaceCamera* CurrentRaceCamera() const override;

 private:
  // The service's current race camera, seen through the race's interface.
  class Camera : public contracts::IRaceCamera {
   public:
    [[nodiscard]] float SequenceDuration() const override;
    void Stop() override;
    vehicle::cameras::IRaceCamera* target = nullptr;
  };
  vehicle::cameras::IGameCameraService& _service;
  mutable Camera _current;
};

// The player car's gameplay dynamics behaviour.
class GameplayDynamicsForRace : public contracts::IRaceGameplayDynamics {
 public:
  explicit GameplayDynamicsForRace(vehicle::behaviours::VehicleGameplayDynamics& dynamics) : _dynamics(dynamics) {}
  void InitializeModules() override;
  void CollectDeltas() override;
  // The behaviour adds its module values as it collects them: nothing is left to add.
  void AccumulateModuleValues() override {}
  void ResetModules() override;
  void SetPlayComboClips(bool play) override;
  [[nodiscard]] float TotalScoreGained() const override;
  [[nodiscard]] int OvertakeCount() const override;
  [[nodiscard]] int ComboIndex() const override;
  [[nodiscard]] float HighSpeedDuration() const override;

 private:
  vehicle::behaviours::VehicleGameplayDynamics& _dynamics;
};

// A car's crash behaviour.
class CrashForRace : public contracts::IRaceCrashSource {
 public:
  explicit CrashForRace(const vehicle::behaviours::VehicleCrashBehaviour& crash) : _crash(crash) {}
  [[nodiscard]] bool HasNewDynamicCollision() const override;
  [[nodiscard]] bool IsInStaticCollision() const override;

 private:
  const vehicle::behaviours::VehicleCrashBehaviour& _crash;
};

}  // namespace race::wiring
