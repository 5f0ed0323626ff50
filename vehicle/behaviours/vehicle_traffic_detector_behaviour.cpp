/*
 * Links a car's traffic detector to one tutorial step. Creation stops the detector, subscribes to
 * it and makes a fresh completion source, then a background task waits for the tutorial service
 * and hands the step a reference to this behaviour. The step starts the detector and awaits the
 * source, which the first detection completes. Reset and destruction both cancel that source and
 * drop it, so an awaiting step is released either way.
 */
#include "vehicle/behaviours/vehicle_traffic_detector_behaviour.h"

#include "engine/tasks/awaiters.h"
#include "engine/tasks/cancellation.h"
#include "foundation/injection/service_locator.h"
#include "foundation/utilities/other_extensions.h"
#include "tutorial/runtime/tutorial_service.h"

namespace vehicle::behaviours {

void VehicleTrafficDetectorBehaviour::OnCreated() {
  VehicleBehaviour::OnCreated();
  if (auto* detector = trafficVehicleDetector.Get()) {
    // The detector stays idle until BeginDetecting is called, so traffic near a newly created car
    // does not use up the single detection.
    detector->StopDetecting();
    _detectSubscription = detector->OnDetectStart.Subscribe(
        [this](detection::VehicleDetector::Detectable* d) { HandleTrafficDetected(d); });
  }
  // Made before the references are set up, because DetectionTask throws while there is no source.
  TrafficVehicleDetectionCts.emplace();
  InitializeReferences();
}

void VehicleTrafficDetectorBehaviour::InitializeReferences() {
  _stepIds = {StepId};
  _referencesByStepId.clear();
  _referenceTypesByStepId.clear();
  SetAllDataReferences();
}

void VehicleTrafficDetectorBehaviour::SetDataReferences(const std::string& stepId) {
  BindStepLogicAsync(stepId).Forget();
}

// The id is taken by value: the coroutine can outlive the string that SetDataReferences was given
// by reference.
engine::Task<> VehicleTrafficDetectorBehaviour::BindStepLogicAsync(std::string stepId) {
  const engine::CancellationToken destroyed = GetCancellationTokenOnDestroy();
  // The tutorial service lives in the main scope only; the main scope's class sits above this
  // library, so the wait is for the service itself. A car destroyed first stops the wait.
  std::shared_ptr<tutorial::runtime::TutorialService> tutorials;
  while (!foundation::injection::ServiceLocator::TryResolve(tutorials)) {
    auto nextFrame = engine::WaitForEndOfFrame(destroyed);
    co_await nextFrame;
  }
  tutorial::data::TutorialStepData* step = tutorials->GetStepData(TutorialId, stepId);
  if (!step) co_return;
  auto logic = std::make_shared<tutorial::steps::TrafficDetectionStep>(step);
  auto references = std::make_shared<tutorial::steps::TrafficDetectionStep::References>();
  references->VehicleTrafficDetectorBehaviour = this;
  // The references go in before the logic is published on the step, so logic found there already
  // knows its detector.
  logic->SetReferences(std::move(references));
  step->StepLogic = std::move(logic);
}

void VehicleTrafficDetectorBehaviour::HandleTrafficDetected(detection::VehicleDetector::Detectable*) {
  auto* detector = trafficVehicleDetector.Get();
  if (detector) detector->StopDetecting();
  if (TrafficVehicleDetectionCts) TrafficVehicleDetectionCts->TrySetResult();
  if (detector && _detectSubscription) detector->OnDetectStart.Unsubscribe(_detectSubscription);
  // Zero means no subscription, which is what the check above relies on.
  _detectSubscription = 0;
}

bool VehicleTrafficDetectorBehaviour::BeginDetecting() {
  detection::VehicleDetector* detector = trafficVehicleDetector.Get();
  if (!detector) return false;
  detector->BeginDetecting();
  return true;
}

engine::Task<> VehicleTrafficDetectorBehaviour::DetectionTask() {
  // This is no coroutine, so after a reset the exception leaves the call itself, before there is a
  // task to await.
  if (!TrafficVehicleDetectionCts) throw engine::OperationCanceledError();
  return TrafficVehicleDetectionCts->GetTask();
}

void VehicleTrafficDetectorBehaviour::StopDetecting() {
  if (detection::VehicleDetector* detector = trafficVehicleDetector.Get()) detector->StopDetecting();
}

void VehicleTrafficDetectorBehaviour::ResetDetection() {
  if (auto* detector = trafficVehicleDetector.Get())
    foundation::utilities::ForceRemoveAllListeners(detector->OnDetectStart);
  _detectSubscription = 0;
  // Cancelling comes before the source is dropped, so a waiter ends with a cancellation instead of
  // staying pending. After a detection the source is already complete and this changes nothing.
  if (TrafficVehicleDetectionCts) TrafficVehicleDetectionCts->TrySetCanceled();
  // An empty optional makes IsWaitingForDetection false; a detection alone leaves it true.
  TrafficVehicleDetectionCts.reset();
}

void VehicleTrafficDetectorBehaviour::OnDestroyed() {
  VehicleBehaviour::OnDestroyed();
  if (auto* detector = trafficVehicleDetector.Get())
    foundation::utilities::ForceRemoveAllListeners(detector->OnDetectStart);
  _detectSubscription = 0;
  if (TrafficVehicleDetectionCts) TrafficVehicleDetectionCts->TrySetCanceled();
  TrafficVehicleDetectionCts.reset();
}

}  // namespace vehicle::behaviours
