#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>

#include "engine/core/type_name.h"
#include "engine/core/remap_fields.h"
#include "engine/tasks/completion_source.h"
#include "engine/tasks/task.h"
#include "tutorial/data/tutorial_data.h"
#include "tutorial/steps/traffic_detection_step.h"
#include "vehicle/behaviours/vehicle_behaviour.h"
#include "vehicle/detection/detection.h"

namespace vehicle::behaviours {

// Tells the overtake tutorial when a traffic car first comes close to the player's car: waits
// for the car's detector to report one, stops the detector and completes the awaitable the
// tutorial step waits on. Only the first detection counts. It binds itself to that step's
// logic (TrafficDetectionStep) once the tutorial service can be reached.
class VehicleTrafficDetectorBehaviour : public VehicleBehaviour,
                                        public tutorial::data::ITutorialReferenceProvider,
                                        public tutorial::steps::ITrafficDetectionSource {
 public:
  static constexpr const char* TutorialId = "OvertakeExplanation";
  static constexpr const char* StepId = "OvertakeExplanation.1.1.0";

  VehicleTrafficDetectorBehaviour() = default;
  VehicleTrafficDetectorBehaviour(const VehicleTrafficDetectorBehaviour& other)
      : VehicleBehaviour(other), trafficVehicleDetector(other.trafficVehicleDetector) {}
  ENGINE_CLONEABLE(VehicleTrafficDetectorBehaviour)

  // The car's detector, set with the car's content; the tutorial step starts and stops it.
  engine::Ref<detection::VehicleDetector> trafficVehicleDetector;
  // Completed at the first detection; cancelled by ResetDetection or when the behaviour goes.
  std::optional<engine::TaskCompletionSource<>> TrafficVehicleDetectionCts;

  [[nodiscard]] const std::set<std::string>& StepIds() const override { return _stepIds; }
  [[nodiscard]] const std::map<std::string, std::shared_ptr<tutorial::data::TutorialObjectRefs>>& ReferencesByStepId()
      const override {
    return _referencesByStepId;
  }
  [[nodiscard]] const std::map<std::string, std::type_index>& ReferenceTypesByStepId() const override {
    return _referenceTypesByStepId;
  }
  // Binds the step's logic in the background once the tutorial service is reachable; a step the
  // tutorial content does not hold gets none.
  void SetDataReferences(const std::string& stepId) override;
  void InitializeReferences() override;
  // Called by the tutorial step when it is disposed: no detection is reported any more.
  void ResetDetection() override;

  // The tutorial step's view of the detector.
  [[nodiscard]] engine::CancellationToken DetectionLifetime() override { return GetCancellationTokenOnDestroy(); }
  [[nodiscard]] bool IsWaitingForDetection() const override { return TrafficVehicleDetectionCts.has_value(); }
  bool BeginDetecting() override;
  [[nodiscard]] engine::Task<> DetectionTask() override;
  void StopDetecting() override;

  template <class V>
  void VisitFields(V& v) {
    v("trafficVehicleDetector", trafficVehicleDetector);
  }
  ENGINE_REMAP_VISITED_FIELDS(VehicleBehaviour)

  // The detector's handler (public for tests): the detectable itself is not looked at.
  void HandleTrafficDetected(detection::VehicleDetector::Detectable* detectable);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  engine::Task<> BindStepLogicAsync(std::string stepId);

  std::set<std::string> _stepIds;
  std::map<std::string, std::shared_ptr<tutorial::data::TutorialObjectRefs>> _referencesByStepId;
  std::map<std::string, std::type_index> _referenceTypesByStepId;
  std::uint64_t _detectSubscription = 0;
};

}  // namespace vehicle::behaviours

ENGINE_TYPE_NAME(vehicle::behaviours::VehicleTrafficDetectorBehaviour,
                 "Vehicle.Behaviours.VehicleTrafficDetectorBehaviour");
