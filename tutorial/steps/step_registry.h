#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tutorial/data/tutorial_data.h"
#include "tutorial/runtime/tutorial_service.h"
#include "tutorial/steps/step_logic_base.h"

namespace tutorial::steps {

// One step the game attaches a logic to: its unique id, its tutorial, the logic's type name and
// how to make the logic.
struct StepLogicRegistration {
  std::string stepUniqueId;
  std::string tutorialId;
  std::string logicType;
  std::function<std::shared_ptr<StepLogicCore>(data::TutorialStepData*)> create;
};

// The step logics by step id, filled by explicit registration functions at start-up.
class TutorialStepRegistry {
 public:
  // A later registration of an id replaces the earlier one.
  template <class TStep>
  void Register(std::string stepUniqueId, std::string tutorialId) {
    Add({std::move(stepUniqueId), std::move(tutorialId), std::string(engine::TypeName<TStep>::Full()),
         [](data::TutorialStepData* stepData) -> std::shared_ptr<StepLogicCore> { return TStep::Create(stepData); }});
  }
  void Add(StepLogicRegistration registration);
  [[nodiscard]] const StepLogicRegistration* Find(const std::string& stepUniqueId) const;
  [[nodiscard]] const std::vector<StepLogicRegistration>& All() const { return _registrations; }

 private:
  std::vector<StepLogicRegistration> _registrations;
};

// The game's popup steps and the controller choice (the traffic step is bound by the player's
// detector behaviour, which is its scene reference).
void RegisterGameTutorialSteps(TutorialStepRegistry& registry);

// Attaches a new logic to each step the references are given for: finds the step in its
// tutorial, makes the logic, hands it the references and stores it on the step. A step the
// content lacks, or an id nobody registered, is left without a logic (said for the latter).
// Returns how many were attached.
int AttachStepLogics(const TutorialStepRegistry& registry, runtime::TutorialService& service,
                     const std::map<std::string, std::shared_ptr<data::TutorialObjectRefs>>& references);

}  // namespace tutorial::steps
