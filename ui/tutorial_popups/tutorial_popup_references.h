#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "tutorial/data/tutorial_data.h"
#include "ui/popups/base_popup.h"

namespace ui::tutorial_popups {

// The tutorial popups' side of the tutorials: holds the popup of each game step, files the
// popups with the level's popup provider and, once started, attaches the step logics that show
// them (the welcome, the controller choice and explanations, the overtake explanation).
class TutorialPopupReferences final : public engine::Component, public tutorial::data::ITutorialReferenceProvider {
 public:
  TutorialPopupReferences() = default;
  TutorialPopupReferences(const TutorialPopupReferences& other);
  ENGINE_CLONEABLE(TutorialPopupReferences)

  [[nodiscard]] const std::set<std::string>& StepIds() const override { return _stepIds; }
  [[nodiscard]] const std::map<std::string, std::shared_ptr<tutorial::data::TutorialObjectRefs>>& ReferencesByStepId()
      const override {
    return _references;
  }
  [[nodiscard]] const std::map<std::string, std::type_index>& ReferenceTypesByStepId() const override { return _types; }
  // Attaches the logic of one step; a step the tutorial service does not know is left alone.
  void SetDataReferences(const std::string& stepId) override;
  // Builds the three tables anew, then attaches every step's logic.
  void InitializeReferences() override;

  // Every popup it holds, in step order (each once).
  [[nodiscard]] std::vector<popups::BasePopup*> Popups() const;

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("welcomePopupReferences", welcomePopupReferences);
    v("controllerSelectionPopupReferences", controllerSelectionPopupReferences);
    v("autoGasArrowsPopupReferences", autoGasArrowsPopupReferences);
    v("autoGasArrows2PopupReferences", autoGasArrows2PopupReferences);
    v("autoGasArrows3PopupReferences", autoGasArrows3PopupReferences);
    v("autoGasSwervePopupReferences", autoGasSwervePopupReferences);
    v("manualArrowPopupReferences", manualArrowPopupReferences);
    v("overtakeExplanationPopupReferences", overtakeExplanationPopupReferences);
  }

  engine::Ref<popups::BasePopup> welcomePopupReferences;
  engine::Ref<popups::BasePopup> controllerSelectionPopupReferences;
  engine::Ref<popups::BasePopup> autoGasArrowsPopupReferences;
  engine::Ref<popups::BasePopup> autoGasArrows2PopupReferences;
  engine::Ref<popups::BasePopup> autoGasArrows3PopupReferences;
  engine::Ref<popups::BasePopup> autoGasSwervePopupReferences;
  engine::Ref<popups::BasePopup> manualArrowPopupReferences;
  engine::Ref<popups::BasePopup> overtakeExplanationPopupReferences;

 protected:
  // Start, not creation: the popups it holds are wired once the whole template is made.
  void Start() override;

 private:
  void FileWithPopupProvider() const;

  std::set<std::string> _stepIds;
  std::map<std::string, std::shared_ptr<tutorial::data::TutorialObjectRefs>> _references;
  std::map<std::string, std::type_index> _types;
};

}  // namespace ui::tutorial_popups

ENGINE_TYPE_NAME(ui::tutorial_popups::TutorialPopupReferences, "UI.TutorialPopups.TutorialPopupReferences");
