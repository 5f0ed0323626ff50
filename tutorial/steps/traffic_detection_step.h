#pragma once
#include <memory>

#include "engine/core/object.h"
#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"
#include "tutorial/data/tutorial_data.h"
#include "tutorial/runtime/tutorial_service.h"

namespace tutorial::steps {

// What the traffic step needs of the player's traffic detector (the car's detector behaviour).
class ITrafficDetectionSource {
 public:
  virtual ~ITrafficDetectionSource() = default;
  // Cancelled when the behaviour goes.
  [[nodiscard]] virtual engine::CancellationToken DetectionLifetime() = 0;
  // False once the detection was reset (nothing left to wait for).
  [[nodiscard]] virtual bool IsWaitingForDetection() const = 0;
  // Starts the detector; false when the car has none.
  virtual bool BeginDetecting() = 0;
  // Completes at the first detection; cancelled by a reset or when the behaviour goes.
  [[nodiscard]] virtual engine::Task<> DetectionTask() = 0;
  virtual void StopDetecting() = 0;
  virtual void ResetDetection() = 0;
};

// The overtake tutorial's traffic step: after a short lead-in it starts the player's traffic
// detector, waits for the first traffic car to come close and freezes the race for the
// explanation. Bound to its step by the player's detector behaviour.
class TrafficDetectionStep final : public runtime::ITutorialStepLogicRun,
                                   public std::enable_shared_from_this<TrafficDetectionStep> {
 public:
  static constexpr double LeadInSeconds = 3.0;

  class References : public data::TutorialObjectRefs {
   public:
    // The player's detector behaviour; it implements ITrafficDetectionSource.
    engine::Ref<engine::Object> VehicleTrafficDetectorBehaviour;
  };

  // Made by its behaviour as a shared object (the run keeps itself alive through it).
  explicit TrafficDetectionStep(data::TutorialStepData* stepData) : _stepData(stepData) {}

  // Takes the behaviour from the holder; a holder of another step's kind is ignored.
  void SetReferences(std::shared_ptr<data::TutorialObjectRefs> references);
  [[nodiscard]] const std::shared_ptr<References>& GetReferences() const { return _references; }
  [[nodiscard]] data::TutorialStepData* StepData() const { return _stepData; }

  engine::Task<> ExecuteAsync() override;
  engine::Task<> ExecuteStepAsync() override;
  // Resets the behaviour's detection and drops the references.
  void Dispose() override;

 private:
  // The behaviour while it lives, else none.
  [[nodiscard]] ITrafficDetectionSource* Source() const;

  data::TutorialStepData* _stepData;
  std::shared_ptr<References> _references;
  engine::Ref<engine::Object> _behaviour;
};

}  // namespace tutorial::steps
