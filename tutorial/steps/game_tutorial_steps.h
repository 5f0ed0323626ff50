#pragma once
#include <memory>

#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "tutorial/steps/step_logic_base.h"
#include "tutorial/steps/traffic_detection_step.h"
#include "vehicle/inputtypes/controller_type.h"

namespace tutorial::steps {

// How a popup step runs its popup.
enum class PopupStepKind {
  Welcome,      // waits a moment, shows, pauses the race; the race stays paused for the next tutorial
  Explanation,  // pauses, shows; on the tap the level screen's button delay goes to 0, the race resumes
  Overtake,     // as an explanation, without the delay
};

// The popup steps: show a tutorial popup over the paused race and wait for its button.
class PopupStepCore : public StepLogicCore {
 public:
  static constexpr double kWelcomeDelaySeconds = 1.5;

  PopupStepCore(data::TutorialStepData* stepData, PopupStepKind kind) : StepLogicCore(stepData), _kind(kind) {}
  engine::Task<> ExecuteStepAsync() override;
  [[nodiscard]] engine::Object* Popup() const { return _popup.Get(); }

 protected:
  void SetPopup(const engine::Ref<engine::Object>& popup) {
    if (popup) _popup = popup;
  }
  void OnDisposed() override { _popup.Reset(); }

 private:
  PopupStepKind _kind;
  engine::Ref<engine::Object> _popup;
};

// The scene references of each step logic: the popup it shows.
struct WelcomePopupReferences : data::TutorialObjectRefs {
  engine::Ref<engine::Object> welcomePopUp;
};
struct SelectPopupReferences : data::TutorialObjectRefs {
  engine::Ref<engine::Object> controllerSelectPopup;
};
struct AutoGasArrowReferences : data::TutorialObjectRefs {
  engine::Ref<engine::Object> autoGasArrowExplanationPopup;
};
struct AutoGasArrow2References : data::TutorialObjectRefs {
  engine::Ref<engine::Object> autoGasArrow2ExplanationPopup;
};
struct AutoGasArrow3References : data::TutorialObjectRefs {
  engine::Ref<engine::Object> autoGasArrow3ExplanationPopup;
};
struct AutoGasSwerveReferences : data::TutorialObjectRefs {
  engine::Ref<engine::Object> autoGasSwerveExplanationPopup;
};
struct ManualArrowReferences : data::TutorialObjectRefs {
  engine::Ref<engine::Object> manualArrowExplanationPopup;
};
struct InfoPopUpReferences : data::TutorialObjectRefs {
  engine::Ref<engine::Object> overtakeExplanationPopup;
};

namespace NewUserOpening {
class WelcomePopup final : public TutorialStepLogicBase<WelcomePopup, WelcomePopupReferences, PopupStepCore> {
 public:
  using References = WelcomePopupReferences;
  explicit WelcomePopup(data::TutorialStepData* stepData) : TutorialStepLogicBase(stepData, PopupStepKind::Welcome) {}

 protected:
  void TakeReferences(const References& r) override { SetPopup(r.welcomePopUp); }
};
}  // namespace NewUserOpening

namespace ControllerSelection {

// The controller choice: shows the controller-select popup (when the scene has one) and saves
// the scheme the player confirms, then points the explanation checkpoint at that scheme's
// explanation. A scheme without an explanation lets the race go at once.
class SelectPopup final : public TutorialStepLogicBase<SelectPopup, SelectPopupReferences> {
 public:
  using References = SelectPopupReferences;
  explicit SelectPopup(data::TutorialStepData* stepData) : TutorialStepLogicBase(stepData) {}

  // The condition index of the explanation checkpoint for a scheme; every scheme has one.
  static int GetConditionIndex(vehicle::inputtypes::ControllerType type);
  // The scheme of a popup option: 0 the manual arrows, anything else the auto-gas arrows.
  static vehicle::inputtypes::ControllerType ControllerOfOption(int option);
  engine::Task<> ExecuteStepAsync() override;

 protected:
  void TakeReferences(const References& r) override {
    if (r.controllerSelectPopup) _popup = r.controllerSelectPopup;
  }
  void OnDisposed() override { _popup.Reset(); }

 private:
  engine::Ref<engine::Object> _popup;
};

// An explanation of one control scheme; Field is the popup of its references.
template <class TStep, class TRefs, engine::Ref<engine::Object> TRefs::*Field>
class ExplanationStep : public TutorialStepLogicBase<TStep, TRefs, PopupStepCore> {
 public:
  explicit ExplanationStep(data::TutorialStepData* stepData)
      : TutorialStepLogicBase<TStep, TRefs, PopupStepCore>(stepData, PopupStepKind::Explanation) {}

 protected:
  void TakeReferences(const TRefs& r) override { this->SetPopup(r.*Field); }
};

class AutoGasArrow final : public ExplanationStep<AutoGasArrow, AutoGasArrowReferences,
                                                  &AutoGasArrowReferences::autoGasArrowExplanationPopup> {
 public:
  using References = AutoGasArrowReferences;
  using ExplanationStep::ExplanationStep;
};
class AutoGasArrow2 final : public ExplanationStep<AutoGasArrow2, AutoGasArrow2References,
                                                   &AutoGasArrow2References::autoGasArrow2ExplanationPopup> {
 public:
  using References = AutoGasArrow2References;
  using ExplanationStep::ExplanationStep;
};
class AutoGasArrow3 final : public ExplanationStep<AutoGasArrow3, AutoGasArrow3References,
                                                   &AutoGasArrow3References::autoGasArrow3ExplanationPopup> {
 public:
  using References = AutoGasArrow3References;
  using ExplanationStep::ExplanationStep;
};
class AutoGasSwerve final : public ExplanationStep<AutoGasSwerve, AutoGasSwerveReferences,
                                                   &AutoGasSwerveReferences::autoGasSwerveExplanationPopup> {
 public:
  using References = AutoGasSwerveReferences;
  using ExplanationStep::ExplanationStep;
};
class ManualArrow final
    : public ExplanationStep<ManualArrow, ManualArrowReferences, &ManualArrowReferences::manualArrowExplanationPopup> {
 public:
  using References = ManualArrowReferences;
  using ExplanationStep::ExplanationStep;
};

}  // namespace ControllerSelection

namespace OvertakeExplanation {
using TrafficVehicleDetection = TrafficDetectionStep;

class InfoPopUp final : public TutorialStepLogicBase<InfoPopUp, InfoPopUpReferences, PopupStepCore> {
 public:
  using References = InfoPopUpReferences;
  explicit InfoPopUp(data::TutorialStepData* stepData) : TutorialStepLogicBase(stepData, PopupStepKind::Overtake) {}

 protected:
  void TakeReferences(const References& r) override { SetPopup(r.overtakeExplanationPopup); }
};
}  // namespace OvertakeExplanation

}  // namespace tutorial::steps

ENGINE_TYPE_NAME(tutorial::steps::NewUserOpening::WelcomePopup, "Tutorial.NewUserOpening.WelcomePopup");
ENGINE_TYPE_NAME(tutorial::steps::ControllerSelection::SelectPopup, "Tutorial.ControllerSelection.SelectPopup");
ENGINE_TYPE_NAME(tutorial::steps::ControllerSelection::AutoGasArrow, "Tutorial.ControllerSelection.AutoGasArrow");
ENGINE_TYPE_NAME(tutorial::steps::ControllerSelection::AutoGasArrow2, "Tutorial.ControllerSelection.AutoGasArrow2");
ENGINE_TYPE_NAME(tutorial::steps::ControllerSelection::AutoGasArrow3, "Tutorial.ControllerSelection.AutoGasArrow3");
ENGINE_TYPE_NAME(tutorial::steps::ControllerSelection::AutoGasSwerve, "Tutorial.ControllerSelection.AutoGasSwerve");
ENGINE_TYPE_NAME(tutorial::steps::ControllerSelection::ManualArrow, "Tutorial.ControllerSelection.ManualArrow");
ENGINE_TYPE_NAME(tutorial::steps::OvertakeExplanation::InfoPopUp, "Tutorial.OvertakeExplanation.InfoPopUp");
ENGINE_TYPE_NAME(tutorial::steps::OvertakeExplanation::TrafficVehicleDetection,
                 "Tutorial.OvertakeExplanation.TrafficVehicleDetection");
