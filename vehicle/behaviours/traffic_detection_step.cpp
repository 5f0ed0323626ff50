/*
 * Runs one tutorial step as a coroutine: a scaled lead-in, a wait on the behaviour's detection
 * task, then the race's tutorial pause. SetReferences has to supply the behaviour before the run
 * starts, or the run logs an error and ends. Dispose empties the reference, so a run still in its
 * lead-in stops at the check that follows it.
 */
#include "vehicle/behaviours/traffic_detection_step.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/tasks/awaiters.h"
#include "engine/tasks/cancellation.h"
#include "foundation/injection/service_locator.h"
#include "race/contracts/race_tutorial_pause.h"
#include "vehicle/behaviours/vehicle_traffic_detector_behaviour.h"

namespace vehicle::behaviours {

void TrafficDetectionStep::SetReferences(std::shared_ptr<tutorial::data::TutorialObjectRefs> references) {
  // A holder of another kind casts to null, which also empties _behaviour below, so nothing from
  // an earlier call lingers.
  _references = std::dynamic_pointer_cast<References>(std::move(references));
  _behaviour = _references ? _references->VehicleTrafficDetectorBehaviour : engine::Ref<VehicleTrafficDetectorBehaviour>();
}

engine::Task<> TrafficDetectionStep::ExecuteAsync() {
  // A car made again binds a new logic to the step: this one stays alive until its run ends.
  std::shared_ptr<TrafficDetectionStep> self = shared_from_this();
  auto run = self->ExecuteStepAsync();
  co_await run;
}

engine::Task<> TrafficDetectionStep::ExecuteStepAsync() {
  VehicleTrafficDetectorBehaviour* behaviour = _behaviour.Get();
  if (!behaviour) {
    engine::Debug::LogError("TrafficDetectionStep:: no traffic detector behaviour to run with");
    co_return;
  }
  const engine::CancellationToken destroyed = behaviour->GetCancellationTokenOnDestroy();
  // The car going away ends the step quietly: the lead-in is cancelled, not failed.
  try {
    auto leadIn = engine::Delay(LeadInSeconds, engine::DelayType::Scaled, destroyed);
    co_await leadIn;
  } catch (const engine::OperationCanceledError&) {
    co_return;
  }
  // The pointer taken before the delay may be stale by now, so it is fetched again through the
  // Ref.
  behaviour = _behaviour.Get();
  if (!behaviour || !behaviour->TrafficVehicleDetectionCts) co_return;  // reset during the lead-in
  detection::VehicleDetector* detector = behaviour->trafficVehicleDetector.Get();
  if (!detector) {
    engine::Debug::LogError("TrafficDetectionStep:: the traffic detector behaviour has no detector");
    co_return;
  }
  detector->BeginDetecting();
  try {
    auto detected = behaviour->TrafficVehicleDetectionCts->GetTask();
    co_await detected;
  } catch (const engine::OperationCanceledError&) {
    co_return;  // reset or destroyed while waiting: nothing to explain
  }
  // Reached only when the task completed normally; the cancelled path has returned without
  // touching the detector.
  if (VehicleTrafficDetectorBehaviour* still = _behaviour.Get())
    if (detection::VehicleDetector* d = still->trafficVehicleDetector.Get()) d->StopDetecting();

  std::shared_ptr<race::contracts::IRaceTutorialPause> race;
  if (!foundation::injection::ServiceLocator::TryResolve(race)) {
    engine::Debug::LogError("TrafficDetectionStep:: no race to pause for the tutorial");
    co_return;
  }
  auto pause = race->EnterTutorialPauseAsync();
  co_await pause;
}

void TrafficDetectionStep::Dispose() {
  // The reset comes first because the behaviour cannot be reached once _behaviour is emptied.
  if (VehicleTrafficDetectorBehaviour* behaviour = _behaviour.Get()) behaviour->ResetDetection();
  _behaviour.Reset();
  _references.reset();
}

}  // namespace vehicle::behaviours
