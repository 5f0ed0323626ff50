/*
 * Connects the popups of the tutorial prefab with the tutorial steps that show them. Start adds
 * the popups to the popup provider and, if that has not happened yet, has InitializeReferences
 * build three tables keyed by step id: the ids, the reference holders and the holders' types. The
 * attaching comes last and goes through SetDataReferences, which finds a step's holder in those
 * tables and hands it to the tutorial service. Without a service the tables stay filled and only a
 * warning is logged.
 */
#include "ui/tutorial_popups/tutorial_popup_references.h"

#include <algorithm>

#include "engine/core/log.h"
#include "foundation/injection/service_locator.h"
#include "tutorial/runtime/tutorial_service.h"
#include "tutorial/steps/game_tutorial_steps.h"
#include "tutorial/steps/step_registry.h"
#include "tutorial/steps/tutorial_step_ids.h"
#include "ui/popups/popup_provider.h"

namespace ui::tutorial_popups {

namespace ts = tutorial::steps;

namespace {
// Built on first use and then shared by all instances, so the game's steps are registered only
// once.
const ts::TutorialStepRegistry& Registry() {
  static const ts::TutorialStepRegistry registry = [] {
    ts::TutorialStepRegistry r;
    ts::RegisterGameTutorialSteps(r);
    return r;
  }();
  return registry;
}

// The member pointer lets one function fill a different struct for each step: it makes a TRefs and
// puts the popup, as a plain Object reference, into the named field.
template <class TRefs>
std::shared_ptr<tutorial::data::TutorialObjectRefs> Holder(engine::Ref<engine::Object> TRefs::*field,
                                                           const engine::Ref<popups::BasePopup>& popup) {
  auto refs = std::make_shared<TRefs>();
  (*refs).*field = engine::Ref<engine::Object>(popup.Get());
  return refs;
}
}  // namespace

// Copies the popup references but leaves the three tables empty. The holders in them point to the
// source's popups, so a copy must build its own; its empty _stepIds makes Start do that.
TutorialPopupReferences::TutorialPopupReferences(const TutorialPopupReferences& other)
    : engine::Component(other),
      welcomePopupReferences(other.welcomePopupReferences),
      controllerSelectionPopupReferences(other.controllerSelectionPopupReferences),
      autoGasArrowsPopupReferences(other.autoGasArrowsPopupReferences),
      autoGasArrows2PopupReferences(other.autoGasArrows2PopupReferences),
      autoGasArrows3PopupReferences(other.autoGasArrows3PopupReferences),
      autoGasSwervePopupReferences(other.autoGasSwervePopupReferences),
      manualArrowPopupReferences(other.manualArrowPopupReferences),
      overtakeExplanationPopupReferences(other.overtakeExplanationPopupReferences) {}

std::vector<popups::BasePopup*> TutorialPopupReferences::Popups() const {
  std::vector<popups::BasePopup*> out;
  // The order of this list is the order callers see. Unset references are left out, and a popup
  // wired to two fields appears once, at its first place.
  for (const auto* ref : {&welcomePopupReferences, &controllerSelectionPopupReferences, &autoGasArrowsPopupReferences,
                          &autoGasArrows2PopupReferences, &autoGasArrows3PopupReferences, &autoGasSwervePopupReferences,
                          &manualArrowPopupReferences, &overtakeExplanationPopupReferences})
    if (popups::BasePopup* p = ref->Get(); p && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  return out;
}

void TutorialPopupReferences::Start() {
  FileWithPopupProvider();
  // The check keeps the steps from being attached a second time when InitializeReferences was
  // already called.
  if (_stepIds.empty()) InitializeReferences();  // not yet done by its maker
}

void TutorialPopupReferences::FileWithPopupProvider() const {
  popups::PopupProvider* provider = popups::PopupProvider::Instance();
  // A level without a popup provider is accepted: the popups are not filed, and the steps are
  // still set up.
  if (!provider) return;
  for (popups::BasePopup* popup : Popups()) {
    // Compared by object, so a popup that the provider already lists is not added twice.
    const bool filed = std::any_of(provider->gamePopups.begin(), provider->gamePopups.end(),
                                   [popup](const auto& ref) { return ref.Get() == popup; });
    if (!filed) provider->gamePopups.emplace_back(popup);
  }
}

void TutorialPopupReferences::InitializeReferences() {
  // All three are emptied together. This matters most for _types, whose emplace keeps an existing
  // entry and would not replace it.
  _stepIds.clear();
  _references.clear();
  _types.clear();
  auto add = [this](const char* id, std::shared_ptr<tutorial::data::TutorialObjectRefs> refs, std::type_index type) {
    _stepIds.insert(id);
    _references[id] = std::move(refs);
    // emplace rather than operator[], since std::type_index has no default constructor.
    _types.emplace(id, type);
  };
  // The typeid must name the same struct as the member pointer given to Holder. The compiler does
  // not check this, so change both together when a step is added or altered.
  add(ts::kWelcomePopupStep, Holder(&ts::WelcomePopupReferences::welcomePopUp, welcomePopupReferences),
      typeid(ts::WelcomePopupReferences));
  add(ts::kSelectPopupStep,
      Holder(&ts::SelectPopupReferences::controllerSelectPopup, controllerSelectionPopupReferences),
      typeid(ts::SelectPopupReferences));
  add(ts::kAutoGasArrowStep,
      Holder(&ts::AutoGasArrowReferences::autoGasArrowExplanationPopup, autoGasArrowsPopupReferences),
      typeid(ts::AutoGasArrowReferences));
  add(ts::kAutoGasArrow2Step,
      Holder(&ts::AutoGasArrow2References::autoGasArrow2ExplanationPopup, autoGasArrows2PopupReferences),
      typeid(ts::AutoGasArrow2References));
  add(ts::kAutoGasArrow3Step,
      Holder(&ts::AutoGasArrow3References::autoGasArrow3ExplanationPopup, autoGasArrows3PopupReferences),
      typeid(ts::AutoGasArrow3References));
  add(ts::kAutoGasSwerveStep,
      Holder(&ts::AutoGasSwerveReferences::autoGasSwerveExplanationPopup, autoGasSwervePopupReferences),
      typeid(ts::AutoGasSwerveReferences));
  add(ts::kManualArrowStep, Holder(&ts::ManualArrowReferences::manualArrowExplanationPopup, manualArrowPopupReferences),
      typeid(ts::ManualArrowReferences));
  add(ts::kInfoPopUpStep,
      Holder(&ts::InfoPopUpReferences::overtakeExplanationPopup, overtakeExplanationPopupReferences),
      typeid(ts::InfoPopUpReferences));
  // Must come after the tables are filled, because SetDataReferences ignores an id that is not in
  // _references.
  SetAllDataReferences();
}

void TutorialPopupReferences::SetDataReferences(const std::string& stepId) {
  auto refs = _references.find(stepId);
  if (refs == _references.end()) return;
  std::shared_ptr<tutorial::runtime::TutorialService> service;
  // The service is looked up on each call and not kept, so a later call can succeed once one has
  // been registered.
  if (!foundation::injection::ServiceLocator::TryResolve(service)) {
    engine::Debug::LogWarning(engine::LogTag{"TutorialPopupReferences"},
                              "no tutorial service: the tutorial popups get no steps");
    return;
  }
  // The map holds just this one step, so the other steps are not attached again.
  ts::AttachStepLogics(Registry(), *service, {{stepId, refs->second}});
}

}  // namespace ui::tutorial_popups
