#pragma once
#include <memory>

#include "engine/core/object.h"
#include "engine/tasks/task.h"
#include "tutorial/data/tutorial_data.h"
#include "tutorial/runtime/tutorial_service.h"

namespace vehicle::behaviours {

class VehicleTrafficDetectorBehaviour;

// The overtake tutorial's traffic step: after a short lead-in it starts the player's traffic
// detector, waits for the first traffic car to come close and freezes the race for the
// explanation. Bound to its step by the player's detector behaviour.
class TrafficDetectionStep final : public tutorial::runtime::ITutorialStepLogicRun,
                                   public std::enable_shared_from_this<TrafficDetectionStep> {
 public:
  static constexpr double LeadInSeconds = 3.0;

  class References : public tutorial::data::TutorialObjectRefs {
   public:
    engine::Ref<vehicle::behaviours::VehicleTrafficDetectorBehaviour> VehicleTrafficDetectorBehaviour;
  };

  // Made by its behaviour as a shared object (the run keeps itself alive through it).
  explicit TrafficDetectionStep(tutorial::data::TutorialStepData* stepData) : _stepData(stepData) {}

  // Takes the behaviour from the holder; a holder of another step's kind is ignored.
  void SetReferences(std::shared_ptr<tutorial::data::TutorialObjectRefs> references);
  [[nodiscard]] const std::shared_ptr<References>& GetReferences() const { return _references; }
  [[nodiscard]] tutorial::data::TutorialStepData* StepData() const { return _stepData; }

  engine::Task<> ExecuteAsync() override;
  engine::Task<> ExecuteStepAsync() override;
  // Resets the behaviour's detection and drops the references.
  void Dispose() override;

 private:
  tutorial::data::TutorialStepData* _stepData;
  std::shared_ptr<References> _references;
  engine::Ref<vehicle::behaviours::VehicleTrafficDetectorBehaviour> _behaviour;
};

}  // namespace vehicle::behaviours
