#pragma once
#include <functional>

#include "engine/assets/addressables.h"
#include "engine/core/object.h"
#include "race/contracts/race_vehicle.h"

namespace engine::vehiclekit {
class VehicleController;
}
namespace core::vehicles {
class VehiclePathRuntimeData;
}

namespace race::wiring {

// The main steer path of a car's path behaviour, as the race reads it.
class PathForRace : public contracts::IRaceVehiclePath {
 public:
  explicit PathForRace(core::vehicles::VehiclePathRuntimeData& path) : _path(path) {}
  // 0 for a lane the path keeps no index for yet.
  [[nodiscard]] int GetWaypointIndex(int lane) const override;
  [[nodiscard]] engine::Vector3 GetWaypointPosition(int lane, int index) const override;
  void ResetMainSteerPath() override;

 private:
  core::vehicles::VehiclePathRuntimeData& _path;
};

// A car of the vehicle kit as the race drives it. Its behaviours come in from the spawner that
// made it (any may be missing: an opponent has no dynamics, the player no computer driver).
class KitRaceVehicle : public contracts::IRaceVehicle {
 public:
  struct Parts {
    contracts::IRaceCrashSource* crash = nullptr;
    contracts::IRaceGameplayDynamics* dynamics = nullptr;
    contracts::IRaceVehiclePath* path = nullptr;
    std::function<void()> startAI;  // none for a car without a computer driver
    std::function<void()> stopAI;
  };
  KitRaceVehicle(engine::vehiclekit::VehicleController& car, Parts parts);
  ~KitRaceVehicle() override;
  KitRaceVehicle(const KitRaceVehicle&) = delete;
  KitRaceVehicle& operator=(const KitRaceVehicle&) = delete;

  [[nodiscard]] std::string Name() const override;
  [[nodiscard]] engine::Vector3 Position() const override;
  [[nodiscard]] engine::Vector3 Forward() const override;
  [[nodiscard]] float SpeedKmh() const override;
  [[nodiscard]] float ForwardSpeed() const override;
  [[nodiscard]] bool AutoInput() const override;
  void SetAutoInput(bool on) override;
  void SetThrottle(float value) override;
  void SetBrakes(float value) override;
  void SetVerticalInput(float value) override;
  void SetRotation(const engine::Quaternion& rotation) override;
  [[nodiscard]] engine::Quaternion Rotation() const override;
  void SetLinearVelocity(const engine::Vector3& velocity) override;
  [[nodiscard]] std::optional<contracts::RaceDrivetrain> Drivetrain() const override;
  void SetGear(int gear) override;
  void SetEngineMaxPower(float power) override;
  [[nodiscard]] bool HasStabilizer() const override;
  [[nodiscard]] bool ShouldCenterLane() const override;
  void SetShouldCenterLane(bool on) override;
  [[nodiscard]] bool StabilizerEnabled() const override;
  void SetStabilizerEnabled(bool on) override;
  [[nodiscard]] bool HasAI() const override { return static_cast<bool>(_parts.startAI); }
  void StartAI() override;
  void StopAI() override;
  engine::Task<> AddComputerDriverAsync(const std::string& aiDataKey) override;
  void SetEngineSoundVolume(float volume) override;
  [[nodiscard]] contracts::IRaceCrashSource* Crash() override { return Alive() ? _parts.crash : nullptr; }
  [[nodiscard]] contracts::IRaceGameplayDynamics* Dynamics() override { return Alive() ? _parts.dynamics : nullptr; }
  [[nodiscard]] contracts::IRaceVehiclePath* Path() override { return Alive() ? _parts.path : nullptr; }
  [[nodiscard]] const engine::GameObject* RootObject() const override;

 private:
  [[nodiscard]] bool Alive() const { return static_cast<bool>(_car); }
  engine::Ref<engine::vehiclekit::VehicleController> _car;
  Parts _parts;
  engine::assets::AsyncOperationHandle _aiDataLoad;  // the driver's tuning, held while the car races
};

}  // namespace race::wiring
