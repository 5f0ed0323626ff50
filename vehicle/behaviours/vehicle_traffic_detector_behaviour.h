#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/core/type_name.h"
#include "engine/tasks/completion_source.h"
#include "vehicle/behaviours/vehicle_behaviour.h"
#include "vehicle/detection/detection.h"

namespace vehicle::behaviours {

// Tells the overtake tutorial when a traffic car first comes close to the player's car: waits
// for the car's detector to report one, stops the detector and completes the awaitable the
// tutorial step waits on. Only the first detection counts.
class VehicleTrafficDetectorBehaviour : public VehicleBehaviour {
 public:
  static constexpr const char* StepId = "OvertakeExplanation.1.1.0";

  VehicleTrafficDetectorBehaviour() = default;
  VehicleTrafficDetectorBehaviour(const VehicleTrafficDetectorBehaviour& other)
      : VehicleBehaviour(other), trafficVehicleDetector(other.trafficVehicleDetector) {}
  ENGINE_CLONEABLE(VehicleTrafficDetectorBehaviour)

  // The car's detector, set with the car's content; the tutorial step starts and stops it.
  engine::Ref<detection::VehicleDetector> trafficVehicleDetector;
  // Completed at the first detection; cancelled by ResetDetection or when the behaviour goes.
  std::optional<engine::TaskCompletionSource<>> TrafficVehicleDetectionCts;

  [[nodiscard]] const std::set<std::string>& StepIds() const { return _stepIds; }
  // Called by the tutorial step when it is disposed: no detection is reported any more.
  void ResetDetection();

  template <class V>
  void VisitFields(V& v) {
    v("trafficVehicleDetector", trafficVehicleDetector);
  }
  void RemapReferences(const engine::ObjectMap& map) override {
    VehicleBehaviour::RemapReferences(map);
    map.Remap(trafficVehicleDetector);
  }

  // The detector's handler (public for tests): the detectable itself is not looked at.
  void HandleTrafficDetected(detection::VehicleDetector::Detectable* detectable);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  void InitializeReferences();

  std::set<std::string> _stepIds;
  std::uint64_t _detectSubscription = 0;
};

}  // namespace vehicle::behaviours

ENGINE_TYPE_NAME(vehicle::behaviours::VehicleTrafficDetectorBehaviour, "Vehicle.Behaviours.VehicleTrafficDetectorBehaviour");
