#pragma once
#include <memory>
#include <utility>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"
#include "tutorial/data/tutorial_data.h"
#include "tutorial/runtime/tutorial_service.h"
#include "tutorial/steps/tutorial_popup_view.h"

namespace tutorial::steps {

// What every game step logic shares: its step, the events around its body, the cancellation
// that disposal fires, and the race and service calls the bodies make, each checked (a step
// without a race or a service says so and goes on rather than failing halfway).
class StepLogicCore : public runtime::ITutorialStepLogicRun, public std::enable_shared_from_this<StepLogicCore> {
 public:
  explicit StepLogicCore(data::TutorialStepData* stepData) : _stepData(stepData) {}

  // Raises OnStepLogicStarted, runs the body, raises OnStepLogicCompleted. The logic stays alive
  // until its run ends, even when a newer one replaces it on the step.
  engine::Task<> ExecuteAsync() override;
  // Cancels what the body waits on and drops the scene references. A disposed logic ignores
  // references handed to it later.
  void Dispose() override;
  // Takes the scene references of the step; a holder of another step's kind is ignored.
  virtual void SetReferences(std::shared_ptr<data::TutorialObjectRefs> references) = 0;

  [[nodiscard]] bool IsDisposed() const { return _disposed; }
  [[nodiscard]] data::TutorialStepData* StepData() const { return _stepData; }
  [[nodiscard]] engine::CancellationToken Cancellation() const { return _cancellation.Token(); }

  engine::Event<> OnStepLogicStarted;
  engine::Event<> OnStepLogicCompleted;

  // Disposes this logic when the saved record says its tutorial is completed.
  void DisposeIfTutorialCompleted();

 protected:
  virtual void OnDisposed() {}
  // Into the race's tutorial pause (nothing when it is in it already, or there is no race).
  static engine::Task<> PauseRace();
  // Out of the tutorial pause (nothing without a race).
  static void ResumeRace();
  // Completes this logic's step when it is the one running (the player's tap is the step's
  // manual completion).
  void CompleteOwnStep() const;
  // Until the popup's general button is pressed; cancelled by disposal or when the popup goes.
  engine::Task<> WaitForGeneralButton(ITutorialPopupView& view);

 private:
  data::TutorialStepData* _stepData;
  engine::CancellationTokenSource _cancellation;
  bool _disposed = false;
};

// A step logic class: TStep is the class itself, TRefs its references. The class keeps its
// newest live object as Instance(), cleared when that object is disposed or gone, so an object
// of an ended scene is never reached through it.
template <class TStep, class TRefs, class TCore = StepLogicCore>
class TutorialStepLogicBase : public TCore {
 public:
  template <class... A>
  explicit TutorialStepLogicBase(A&&... args) : TCore(std::forward<A>(args)...) {}

  // A new logic for the step; disposed at once when its tutorial is already completed.
  static std::shared_ptr<TStep> Create(data::TutorialStepData* stepData) {
    auto logic = std::make_shared<TStep>(stepData);
    Slot() = logic;
    logic->DisposeIfTutorialCompleted();
    return logic;
  }
  [[nodiscard]] static std::shared_ptr<TStep> Instance() { return Slot().lock(); }

  void SetReferences(std::shared_ptr<data::TutorialObjectRefs> references) final {
    if (this->IsDisposed()) return;
    if (auto typed = std::dynamic_pointer_cast<TRefs>(references)) TakeReferences(*typed);
  }
  void Dispose() override {
    TCore::Dispose();
    if (Instance().get() == this) Slot().reset();
  }

 protected:
  virtual void TakeReferences(const TRefs& references) = 0;

 private:
  static std::weak_ptr<TStep>& Slot() {
    static std::weak_ptr<TStep> slot;
    return slot;
  }
};

}  // namespace tutorial::steps
