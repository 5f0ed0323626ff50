/*
 * Runs a step logic from its start event to its completion event and gives the bodies their shared
 * tools: race pause and resume, step completion and the wait for a button. The race and the
 * service are resolved anew on each call, so a logic holds no reference to either between calls.
 * Disposal reaches a waiting body through the cancellation token, which ends the wait as
 * cancelled.
 */
#include "tutorial/steps/step_logic_base.h"

#include <string>

#include "engine/core/log.h"
#include "engine/tasks/awaiters.h"
#include "engine/tasks/completion_source.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "race/contracts/race_tutorial_pause.h"
#include "tutorial/data/tutorial_local_data.h"

namespace tutorial::steps {

namespace {
const engine::LogTag kStepTag{"TutorialStep"};
}

engine::Task<> StepLogicCore::ExecuteAsync() {
  std::shared_ptr<StepLogicCore> self = shared_from_this();
  self->OnStepLogicStarted.Invoke();
  auto body = self->ExecuteStepAsync();
  // A body that is cancelled or throws leaves here, so OnStepLogicCompleted is raised only after a
  // body that ran to its end.
  co_await body;
  self->OnStepLogicCompleted.Invoke();
}

void StepLogicCore::Dispose() {
  // Set first, so whatever the cancellation sets off already sees the logic as disposed.
  _disposed = true;
  _cancellation.Cancel();
  OnDisposed();
}

void StepLogicCore::DisposeIfTutorialCompleted() {
  if (_disposed || !_stepData) return;
  const data::TutorialCheckpointData* checkpoint = _stepData->ParentCheckpoint();
  const data::TutorialData* tutorial = checkpoint ? checkpoint->GetTutorialData() : nullptr;
  if (!tutorial) return;
  if (foundation::localdata::Storage::GetData<data::TutorialLocalData>().AreAllCompleted({tutorial->tutorialId}))
    Dispose();
}

engine::Task<> StepLogicCore::PauseRace() {
  std::shared_ptr<race::contracts::IRaceTutorialPause> race;
  if (!foundation::injection::ServiceLocator::TryResolve(race)) {
    engine::Debug::LogWarning(kStepTag, "no race to pause for the tutorial");
    co_return;
  }
  // Steps in a row share one pause: the choice pauses, its explanation finds the race paused and
  // returns here, and a single ResumeRace ends it.
  if (race->IsInTutorialPause()) co_return;
  auto pause = race->EnterTutorialPauseAsync();
  co_await pause;
}

void StepLogicCore::ResumeRace() {
  std::shared_ptr<race::contracts::IRaceTutorialPause> race;
  if (!foundation::injection::ServiceLocator::TryResolve(race)) {
    engine::Debug::LogWarning(kStepTag, "no race to resume after the tutorial");
    return;
  }
  race->ResumeFromTutorialPause();
}

void StepLogicCore::CompleteOwnStep() const {
  std::shared_ptr<runtime::TutorialService> service;
  if (!foundation::injection::ServiceLocator::TryResolve(service)) return;
  service->CompleteStep(_stepData);
}

engine::Task<> StepLogicCore::WaitForGeneralButton(ITutorialPopupView& view) {
  // Declared before the subscription and the registrations so that it is destroyed after them;
  // their callbacks hold a reference to it.
  engine::TaskCompletionSource<void> pressed;
  // Pressed twice completes once: the first press drops the listener.
  engine::Subscription click;
  click = view.GeneralButtonClicked().SubscribeScoped([&pressed, &click] {
    click.Reset();
    pressed.TrySetResult();
  });
  // Press, disposal and popup loss compete, and the first one settles the task; the Try calls make
  // the later ones harmless.
  engine::CancellationRegistration disposed = Cancellation().Register([&pressed] { pressed.TrySetCanceled(); });
  engine::CancellationRegistration gone = view.PopupLifetime().Register([&pressed] { pressed.TrySetCanceled(); });
  auto wait = pressed.GetTask();
  co_await wait;
  // The rest of the step runs after the button's own click handling, not inside it.
  co_await engine::NextFrame();
}

}  // namespace tutorial::steps
