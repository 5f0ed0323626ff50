/*
 * Plays the popup steps as coroutines: freeze the race, show the popup, wait for its tap, act on
 * it, then complete the step through the tutorial service. A frozen race is handed from step to
 * step: the welcome leaves it paused, the controller choice keeps it so when an explanation
 * follows, and the explanation lets it go. The choice passes its result on through the saved
 * control record and the index it sets on the explanation checkpoint.
 */
#include "tutorial/steps/game_tutorial_steps.h"

#include "core/records/vehicle_control_data.h"
#include "engine/core/log.h"
#include "engine/tasks/awaiters.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "tutorial/steps/tutorial_step_ids.h"

namespace tutorial::steps {

namespace {
const engine::LogTag kTag{"TutorialStep"};
using vehicle::inputtypes::ControllerType;
}  // namespace

engine::Task<> PopupStepCore::ExecuteStepAsync() {
  std::shared_ptr<StepLogicCore> self = shared_from_this();  // the body outlives a replaced logic
  if (_kind == PopupStepKind::Welcome) {
    // A scaled delay runs on game time, so it has to finish before PauseRace stops that clock.
    auto lead = engine::Delay(kWelcomeDelaySeconds, engine::DelayType::Scaled, Cancellation());
    co_await lead;
  }
  auto* view = dynamic_cast<ITutorialPopupView*>(_popup.Get());
  if (!view) {
    // Nothing to show: the step is not left waiting on a tap that cannot come.
    engine::Debug::LogError(kTag, "no popup to show for step " + StepData()->UniqueId());
    // An earlier step may have left the race frozen for this one, so it is released here; the
    // welcome has paused nothing yet.
    if (_kind != PopupStepKind::Welcome) ResumeRace();
    CompleteOwnStep();
    co_return;
  }
  if (_kind == PopupStepKind::Welcome) {
    view->ShowTutorialPopup();
    auto pause = PauseRace();
    co_await pause;
  } else {
    auto pause = PauseRace();
    co_await pause;
    view->ShowTutorialPopup();
  }
  auto tap = WaitForGeneralButton(*view);
  co_await tap;
  if (_kind == PopupStepKind::Explanation) {
    // Before the race resumes: the level screen schedules its fade-in as the race goes on, and
    // a delay changed after that would only reach the next race.
    std::shared_ptr<ITutorialLevelScreen> levelScreen;
    if (foundation::injection::ServiceLocator::TryResolve(levelScreen)) levelScreen->SetButtonTutorialDelay(0);
  }
  if (_kind != PopupStepKind::Welcome) ResumeRace();
  // Looked up again, since the popup can be destroyed or dropped by disposal while the body is
  // suspended, and view would then dangle.
  if (auto* still = dynamic_cast<ITutorialPopupView*>(_popup.Get())) still->HideTutorialPopup();
  CompleteOwnStep();
}

int ControllerSelection::SelectPopup::GetConditionIndex(ControllerType type) {
  return data::ControllerConditionIndex(type);
}

ControllerType ControllerSelection::SelectPopup::ControllerOfOption(int option) {
  return option == 0 ? ControllerType::ManualArrows : ControllerType::AutoGasArrows2;
}

engine::Task<> ControllerSelection::SelectPopup::ExecuteStepAsync() {
  std::shared_ptr<StepLogicCore> self = shared_from_this();
  auto& control = foundation::localdata::Storage::GetData<core::records::VehicleControlData>();
  // A missing popup is no error here: the scheme already in the record stands and still selects
  // its explanation.
  if (auto* view = dynamic_cast<IControllerSelectView*>(_popup.Get())) {
    auto pause = PauseRace();
    co_await pause;
    view->ShowTutorialPopup();
    auto tap = WaitForGeneralButton(*view);
    co_await tap;
    if (auto* chosen = dynamic_cast<IControllerSelectView*>(_popup.Get())) {
      control.currentController = ControllerOfOption(chosen->SelectedOption());
      control.SaveData(true);
      chosen->HideTutorialPopup();
    }
  }
  std::shared_ptr<runtime::TutorialService> service;
  runtime::TutorialCheckpoint* explanation =
      foundation::injection::ServiceLocator::TryResolve(service)
          ? service->GetCheckpoint(kControllerSelection, kControllerExplanationCheckpoint)
          : nullptr;
  if (explanation) {
    const int index = GetConditionIndex(control.currentController);
    // Set before CompleteOwnStep, so the choice is in place when the tutorial moves on to that
    // checkpoint.
    explanation->SetCurrentIndex(index);
    // No explanation to resume the race after: it resumes now rather than stay frozen.
    auto list = explanation->Steps().find(index);
    if (list == explanation->Steps().end() || list->second.empty()) ResumeRace();
  } else {
    engine::Debug::LogWarning(kTag, "no controller explanation checkpoint; the race goes on");
    ResumeRace();
  }
  CompleteOwnStep();
  // Comes last because it cancels this logic's token and drops the popup; self keeps the object
  // alive until the body returns.
  Dispose();
}

}  // namespace tutorial::steps
