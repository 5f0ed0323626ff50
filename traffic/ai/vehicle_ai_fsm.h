#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/di/container.h"
#include "engine/di/entry_points.h"
#include "foundation/fsm/async_fsm.h"
#include "traffic/ai/vehicle_ai_data.h"
#include "traffic/ai/vehicle_ai_state.h"
#include "traffic/roads/lane_direction.h"

namespace engine::vehiclekit {
class VehicleController;
class SteeringStabilizerModule;
}  // namespace engine::vehiclekit
namespace core::vehicles {
class IVehiclePathBehaviour;
class VehiclePathRuntimeData;
}  // namespace core::vehicles

namespace traffic::ai {

class IVehicleAIHost;
class VehicleSensor;

// A component of the car that implements interface I, held so that it reads as none once the
// component is destroyed.
template <class I>
class ComponentInterface {
 public:
  ComponentInterface() = default;
  ComponentInterface(engine::Component* c, I* i) : _ref(c), _ptr(c ? i : nullptr) {}
  [[nodiscard]] I* Get() const { return _ref ? _ptr : nullptr; }

 private:
  engine::Ref<engine::Component> _ref;
  I* _ptr = nullptr;
};

// One computer driver: binds a car, owns its sensor and speed cap and ticks the five driving
// states once per frame. It writes only throttle and brake (the car's input handler), the
// followed lane and the lateral offset of the car's main path; the vehicle kit's lane centring
// steers.
//
// Steering: Setup points the steering stabiliser's lane target at the followed lane's point at
// the car's tracked index plus a look-ahead that grows with speed (LookAheadMetres), taken
// through the path's GetWaypointPosition, so the strip offset shifts it sideways along the car's
// right. Aiming further ahead at speed keeps the corrections small where a short aim would
// weave; a lane change is then a smooth diagonal towards the new lane's point ahead. 6 m plus
// 0.2 s of travel (at most 24 m) keeps a car within 0.4 m of its lane's line at 230 km/h on the
// generated roads; twice the reach cut their bends by 1.6 m.
class VehicleAIFSM : public foundation::fsm::AsyncFSM<VehicleAIState> {
 public:
  VehicleAIFSM();
  ~VehicleAIFSM() override;

  // The speed cap after Setup (km/h): in effect no cap.
  static constexpr int UncappedSpeed = 1000;
  // Look-ahead of the steering aim: a base plus this many seconds of travel, clamped (metres).
  static constexpr float MinLookAheadMetres = 6.0f;
  static constexpr float LookAheadSeconds = 0.2f;
  static constexpr float MaxLookAheadMetres = 24.0f;
  [[nodiscard]] static float LookAheadMetres(float speedKmh);

  [[nodiscard]] foundation::fsm::UpdateType GetUpdateType() const override {
    return foundation::fsm::UpdateType::Update;
  }
  [[nodiscard]] std::optional<VehicleAIState> DefaultState() const override { return VehicleAIState::CheckSensors; }

  // Binds the machine to a spawned car: input off automatic, the stabiliser, path, driver and
  // collision hooks found on the car, the followed lane kept (its direction becomes the race
  // direction), lane centring on, the sensor made, the cap at 1000. Once, before StartFSM. A
  // missing car is an argument error.
  void Setup(engine::vehiclekit::VehicleController* car);

  // The way the driver races: the direction of the lane it followed at Setup; none before, or
  // when the car had no road then.
  [[nodiscard]] std::optional<traffic::roads::LaneDirection> RaceDirection() const { return _raceDirection; }
  // A lane the driver may drive on: one of the road that runs the race direction (any lane of
  // the road while that direction is unknown). A road may carry oncoming lanes beside the race's
  // own; taking one would turn the car round.
  [[nodiscard]] bool RunsRaceDirection(int lane) const;

  [[nodiscard]] int GetInitialMaxTargetSpeed() const { return _initialMaxTargetSpeed; }
  void SetMaxTargetSpeed(int kmh) { MaxTargetSpeed = kmh; }
  void ResetMaxTargetSpeed() { MaxTargetSpeed = _initialMaxTargetSpeed; }
  // True when the cap counts (at least 1) and the speed is above it.
  [[nodiscard]] bool IsOverSpeed(float speedKmh) const { return MaxTargetSpeed >= 1 && speedKmh > MaxTargetSpeed; }

  // The bound car, its main steering path (none without one), the stabiliser, the driver
  // behaviour's hooks; all none before Setup or once they are gone.
  [[nodiscard]] engine::vehiclekit::VehicleController* Vehicle() const { return vehicle.Get(); }
  [[nodiscard]] core::vehicles::IVehiclePathBehaviour* PathBehaviour() const { return pathBehaviour.Get(); }
  [[nodiscard]] core::vehicles::VehiclePathRuntimeData* PathData() const;
  [[nodiscard]] engine::vehiclekit::SteeringStabilizerModule* SteeringStabilizer() const;
  [[nodiscard]] IVehicleAIHost* AIBehaviour() const { return aiBehaviour.Get(); }
  [[nodiscard]] VehicleSensor* Sensor() const { return sensor.get(); }
  [[nodiscard]] bool IsBehindPlayer() const;
  [[nodiscard]] float DistanceBehindPlayer() const;
  // The tuning in use: the one given, else the shared default.
  [[nodiscard]] const VehicleAIData& AIData() const;

  // Set from outside (the race's load step), never by the machine.
  engine::Ref<VehicleAIData> aiData;
  int targetLane = 0;
  int MaxTargetSpeed = UncappedSpeed;

  engine::Ref<engine::vehiclekit::VehicleController> vehicle;
  ComponentInterface<core::vehicles::IVehiclePathBehaviour> pathBehaviour;
  ComponentInterface<IVehicleAIHost> aiBehaviour;
  std::unique_ptr<VehicleSensor> sensor;

 protected:
  void OnInitializeFSM() override;

 private:
  [[nodiscard]] std::optional<engine::Vector3> SteeringTarget() const;
  int _initialMaxTargetSpeed = UncappedSpeed;
  bool _steeringBound = false;
  std::optional<traffic::roads::LaneDirection> _raceDirection;
};

// Every machine made through the level scope, in creation order; the scope's end stops them all.
class VehicleAIFSMRegistry final : public engine::di::IDisposable {
 public:
  VehicleAIFSMRegistry() = default;
  VehicleAIFSMRegistry(const VehicleAIFSMRegistry&) = delete;
  VehicleAIFSMRegistry& operator=(const VehicleAIFSMRegistry&) = delete;
  // The scope disposes its services; a registry that is dropped stops its machines too.
  ~VehicleAIFSMRegistry() override { Dispose(); }

  // A new machine, listed first.
  std::shared_ptr<VehicleAIFSM> CreateFSM();
  // Stops every listed machine (skipping empty entries) and empties the list.
  void Dispose() override;
  [[nodiscard]] const std::vector<std::shared_ptr<VehicleAIFSM>>& Machines() const { return _machines; }
  // For tests: an entry that is already gone.
  void AddEmptyEntry() { _machines.push_back(nullptr); }

 private:
  std::vector<std::shared_ptr<VehicleAIFSM>> _machines;
};

// The level scope's computer-driver services: one registry, and a new machine per resolution,
// made and listed by the registry.
void RegisterVehicleAIServices(engine::di::ContainerBuilder& builder);

}  // namespace traffic::ai

ENGINE_TYPE_NAME(traffic::ai::VehicleAIFSMRegistry, "Traffic.AI.VehicleAIFSMRegistry");
ENGINE_TYPE_NAME(traffic::ai::VehicleAIFSM, "Traffic.AI.VehicleAIFSM");
