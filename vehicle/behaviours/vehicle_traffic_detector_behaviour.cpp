#include "vehicle/behaviours/vehicle_traffic_detector_behaviour.h"

#include "foundation/utilities/other_extensions.h"

namespace vehicle::behaviours {

void VehicleTrafficDetectorBehaviour::OnCreated() {
  VehicleBehaviour::OnCreated();
  if (auto* detector = trafficVehicleDetector.Get()) {
    detector->StopDetecting();
    _detectSubscription = detector->OnDetectStart.Subscribe(
        [this](detection::VehicleDetector::Detectable* d) { HandleTrafficDetected(d); });
  }
  TrafficVehicleDetectionCts.emplace();
  InitializeReferences();
}

void VehicleTrafficDetectorBehaviour::InitializeReferences() {
  _stepIds = {StepId};
  // The step logic of the overtake tutorial binds itself to this behaviour through the
  // tutorial service once that service is part of the game.
}

void VehicleTrafficDetectorBehaviour::HandleTrafficDetected(detection::VehicleDetector::Detectable*) {
  auto* detector = trafficVehicleDetector.Get();
  if (detector) detector->StopDetecting();
  if (TrafficVehicleDetectionCts) TrafficVehicleDetectionCts->TrySetResult();
  if (detector && _detectSubscription) detector->OnDetectStart.Unsubscribe(_detectSubscription);
  _detectSubscription = 0;
}

void VehicleTrafficDetectorBehaviour::ResetDetection() {
  if (auto* detector = trafficVehicleDetector.Get()) foundation::utilities::ForceRemoveAllListeners(detector->OnDetectStart);
  _detectSubscription = 0;
  if (TrafficVehicleDetectionCts) TrafficVehicleDetectionCts->TrySetCanceled();
  TrafficVehicleDetectionCts.reset();
}

void VehicleTrafficDetectorBehaviour::OnDestroyed() {
  VehicleBehaviour::OnDestroyed();
  if (auto* detector = trafficVehicleDetector.Get()) foundation::utilities::ForceRemoveAllListeners(detector->OnDetectStart);
  _detectSubscription = 0;
  if (TrafficVehicleDetectionCts) TrafficVehicleDetectionCts->TrySetCanceled();
  TrafficVehicleDetectionCts.reset();
}

}  // namespace vehicle::behaviours
