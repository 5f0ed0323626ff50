/*
 * Maps step ids to factories and uses them to put fresh logics on a tutorial's steps. Registration
 * has to come before attaching, because AttachStepLogics finds both the factory and the owning
 * tutorial through the registry.
 */
#include "tutorial/steps/step_registry.h"

#include "engine/core/log.h"
#include "tutorial/steps/game_tutorial_steps.h"
#include "tutorial/steps/tutorial_step_ids.h"

namespace tutorial::steps {

void TutorialStepRegistry::Add(StepLogicRegistration registration) {
  for (auto& existing : _registrations)
    if (existing.stepUniqueId == registration.stepUniqueId) {
      // Replaced in place, so an id keeps its position and All() holds it once.
      existing = std::move(registration);
      return;
    }
  _registrations.push_back(std::move(registration));
}

const StepLogicRegistration* TutorialStepRegistry::Find(const std::string& stepUniqueId) const {
  // The returned pointer points into the vector, so a later Add can invalidate it or change what
  // it shows.
  for (const auto& r : _registrations)
    if (r.stepUniqueId == stepUniqueId) return &r;
  return nullptr;
}

void RegisterGameTutorialSteps(TutorialStepRegistry& registry) {
  registry.Register<NewUserOpening::WelcomePopup>(kWelcomePopupStep, kNewUserOpening);
  registry.Register<ControllerSelection::SelectPopup>(kSelectPopupStep, kControllerSelection);
  registry.Register<ControllerSelection::AutoGasArrow>(kAutoGasArrowStep, kControllerSelection);
  registry.Register<ControllerSelection::AutoGasArrow2>(kAutoGasArrow2Step, kControllerSelection);
  registry.Register<ControllerSelection::AutoGasArrow3>(kAutoGasArrow3Step, kControllerSelection);
  registry.Register<ControllerSelection::AutoGasSwerve>(kAutoGasSwerveStep, kControllerSelection);
  registry.Register<ControllerSelection::ManualArrow>(kManualArrowStep, kControllerSelection);
  registry.Register<OvertakeExplanation::InfoPopUp>(kInfoPopUpStep, kOvertakeExplanation);
}

int AttachStepLogics(const TutorialStepRegistry& registry, runtime::TutorialService& service,
                     const std::map<std::string, std::shared_ptr<data::TutorialObjectRefs>>& references) {
  int attached = 0;
  for (const auto& [id, refs] : references) {
    const StepLogicRegistration* registration = registry.Find(id);
    if (!registration) {
      engine::Debug::LogError(engine::LogTag{"TutorialStepRegistry"}, "no step logic is registered for step " + id);
      continue;
    }
    data::TutorialStepData* stepData = service.GetStepData(registration->tutorialId, id);
    if (!stepData) continue;
    // For a completed tutorial this logic comes back already disposed; it ignores the references
    // below but is still stored and counted.
    std::shared_ptr<StepLogicCore> logic = registration->create(stepData);
    // References go in before the step gets the logic, so its popup is in place by then. A null or
    // wrongly typed holder is ignored, and the logic is attached without a popup.
    logic->SetReferences(refs);
    stepData->SetStepLogic(logic);
    ++attached;
  }
  return attached;
}

}  // namespace tutorial::steps
