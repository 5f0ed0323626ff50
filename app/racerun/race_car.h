/*
 * Declares the wrapper through which the race rules drive and read one car. It holds the
 * controller and three views for crashes, scoring and lane progress, which Crash, Dynamics and
 * Path hand out and which read back through Controller. The views are only named here and defined
 * with the methods, so users of this header need no behaviour headers.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "race/contracts/race_vehicle.h"

namespace engine::vehiclekit {
class VehicleController;
}
namespace traffic::roads {
class RoadData;
}

namespace app::racerun {

// A spawned car as the race rules see it: the vehicle kit's controller and the car's
// behaviours behind the race's car interface.
class RaceCar final : public race::contracts::IRaceVehicle {
 public:
  // The road is not owned and must outlive the car; it may be null, and then lane lookups without
  // a steer path give index 0 and the car's own position.
  RaceCar(engine::vehiclekit::VehicleController* controller, const traffic::roads::RoadData* mainRoad);
  // Defined where the view classes are complete; the unique_ptr members could not delete them from
  // here.
  ~RaceCar() override;

  [[nodiscard]] engine::vehiclekit::VehicleController* Controller() const;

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
  [[nodiscard]] std::optional<race::contracts::RaceDrivetrain> Drivetrain() const override;
  void SetGear(int gear) override;
  void SetEngineMaxPower(float power) override;
  [[nodiscard]] bool HasStabilizer() const override;
  [[nodiscard]] bool ShouldCenterLane() const override;
  void SetShouldCenterLane(bool on) override;
  [[nodiscard]] bool StabilizerEnabled() const override;
  void SetStabilizerEnabled(bool on) override;
  // This car offers no AI: it reports none, and starting or stopping it changes nothing.
  [[nodiscard]] bool HasAI() const override { return false; }
  void StartAI() override {}
  void StopAI() override {}
  void SetEngineSoundVolume(float volume) override;
  [[nodiscard]] race::contracts::IRaceCrashSource* Crash() override;
  [[nodiscard]] race::contracts::IRaceGameplayDynamics* Dynamics() override;
  [[nodiscard]] race::contracts::IRaceVehiclePath* Path() override;
  [[nodiscard]] const engine::GameObject* RootObject() const override;

 private:
  class CrashView;
  class DynamicsView;
  class PathView;

  engine::Ref<engine::vehiclekit::VehicleController> _car;
  std::unique_ptr<CrashView> _crash;
  std::unique_ptr<DynamicsView> _dynamics;
  std::unique_ptr<PathView> _path;
};

}  // namespace app::racerun
