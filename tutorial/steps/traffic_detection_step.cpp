#include "tutorial/steps/traffic_detection_step.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/tasks/awaiters.h"
#include "foundation/injection/service_locator.h"
#include "race/contracts/race_tutorial_pause.h"

namespace tutorial::steps {

void TrafficDetectionStep::SetReferences(std::shared_ptr<data::TutorialObjectRefs> references) {
  _references = std::dynamic_pointer_cast<References>(std::move(references));
  _behaviour = _references ? _references->VehicleTrafficDetectorBehaviour : engine::Ref<engine::Object>();
}

ITrafficDetectionSource* TrafficDetectionStep::Source() const {
  return dynamic_cast<ITrafficDetectionSource*>(_behaviour.Get());
}

engine::Task<> TrafficDetectionStep::ExecuteAsync() {
  // A car made again binds a new logic to the step: this one stays alive until its run ends.
  std::shared_ptr<TrafficDetectionStep> self = shared_from_this();
  auto run = self->ExecuteStepAsync();
  co_await run;
}

engine::Task<> TrafficDetectionStep::ExecuteStepAsync() {
  ITrafficDetectionSource* source = Source();
  if (!source) {
    engine::Debug::LogError("TrafficDetectionStep:: no traffic detector behaviour to run with");
    co_return;
  }
  const engine::CancellationToken destroyed = source->DetectionLifetime();
  // The car going away ends the step quietly: the lead-in is cancelled, not failed.
  try {
    auto leadIn = engine::Delay(LeadInSeconds, engine::DelayType::Scaled, destroyed);
    co_await leadIn;
  } catch (const engine::OperationCanceledError&) {
    co_return;
  }
  source = Source();
  if (!source || !source->IsWaitingForDetection()) co_return;  // reset during the lead-in
  if (!source->BeginDetecting()) {
    engine::Debug::LogError("TrafficDetectionStep:: the traffic detector behaviour has no detector");
    co_return;
  }
  try {
    auto detected = source->DetectionTask();
    co_await detected;
  } catch (const engine::OperationCanceledError&) {
    co_return;  // reset or destroyed while waiting: nothing to explain
  }
  if (ITrafficDetectionSource* still = Source()) still->StopDetecting();

  std::shared_ptr<race::contracts::IRaceTutorialPause> race;
  if (!foundation::injection::ServiceLocator::TryResolve(race)) {
    engine::Debug::LogError("TrafficDetectionStep:: no race to pause for the tutorial");
    co_return;
  }
  auto pause = race->EnterTutorialPauseAsync();
  co_await pause;
}

void TrafficDetectionStep::Dispose() {
  if (ITrafficDetectionSource* source = Source()) source->ResetDetection();
  _behaviour.Reset();
  _references.reset();
}

}  // namespace tutorial::steps
