#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "core/vehicles/runtime_traffic_segment_data.h"
#include "core/vehicles/vehicle_path_behaviour_interface.h"
#include "core/vehicles/vehicle_path_runtime_data.h"
#include "engine/core/type_name.h"
#include "engine/tasks/task.h"
#include "vehicle/behaviours/vehicle_behaviour.h"

namespace vehicle::behaviours {

// Knows where the car is along the level's roads: a tracker of the main road for every car,
// and for the player's car a tracker and a segment record per traffic road. Refreshed every
// frame.
class VehiclePathBehaviour final : public VehicleBehaviour, public core::vehicles::IVehiclePathBehaviour {
 public:
  VehiclePathBehaviour() = default;
  VehiclePathBehaviour(const VehiclePathBehaviour& other);
  ENGINE_CLONEABLE(VehiclePathBehaviour)
  template <class V>
  void VisitFields(V& v) {
    v("useForwardPrediction", useForwardPrediction);
    v("predictionVelocityMultiplier", predictionVelocityMultiplier);
    v("minPredictionDistance", minPredictionDistance);
    v("maxPredictionDistance", maxPredictionDistance);
  }

  // IVehiclePathBehaviour
  [[nodiscard]] engine::vehiclekit::VehicleController* GetVehicleController() const override {
    return VehicleBehaviour::GetVehicleController();
  }
  [[nodiscard]] bool UseForwardPrediction() const override { return useForwardPrediction; }
  [[nodiscard]] float PredictionVelocityMultiplier() const override { return predictionVelocityMultiplier; }
  [[nodiscard]] float MinPredictionDistance() const override { return minPredictionDistance; }
  [[nodiscard]] float MaxPredictionDistance() const override { return maxPredictionDistance; }
  [[nodiscard]] core::vehicles::VehiclePathRuntimeData* MainSteerPathData() const override {
    return mainSteerPathData.get();
  }
  [[nodiscard]] const engine::Object* PathLogContext() const override { return this; }

  [[nodiscard]] int StartLaneIndex() const { return _startLaneIndex; }
  void SetStartLaneIndex(int lane) { _startLaneIndex = lane; }
  [[nodiscard]] int StartWaypointIndex() const { return _startWaypointIndex; }
  void SetStartWaypointIndex(int index) { _startWaypointIndex = index; }

  // Builds the trackers once the level's cars are spawned.
  engine::Task<> InitializePathsAsync();
  // Completes when the level service says the level's cars are spawned.
  engine::Task<> WaitForSpawnedFlag();

  void Inject(engine::di::IObjectResolver& resolver) override;
  void SetCoreService(std::shared_ptr<contracts::IGamePhaseSource> s) { _coreService = std::move(s); }

  bool useForwardPrediction = false;
  float predictionVelocityMultiplier = 0.1f;
  float minPredictionDistance = 1;
  float maxPredictionDistance = 4;
  std::unique_ptr<core::vehicles::VehiclePathRuntimeData> mainSteerPathData;
  // Player's car only; none (not empty) when there is nothing to put in them.
  std::optional<std::vector<std::unique_ptr<core::vehicles::VehiclePathRuntimeData>>> trafficPathsData;
  std::optional<std::vector<std::unique_ptr<core::vehicles::RuntimeTrafficSegmentData>>> trafficSegmentData;

 protected:
  void OnInitialized() override;
  void Update() override;

 private:
  int _startLaneIndex = 0;
  int _startWaypointIndex = 0;
  std::shared_ptr<contracts::IGamePhaseSource> _coreService;
};

}  // namespace vehicle::behaviours

ENGINE_TYPE_NAME(vehicle::behaviours::VehiclePathBehaviour, "Vehicle.Behaviours.VehiclePathBehaviour");
