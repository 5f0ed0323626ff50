#pragma once
#include <string>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/tasks/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_sequence.h"

namespace ui::panels {

// The race's two objectives on the HUD: opened with their texts, each ticked off by its own
// animation, hidden when the race is over.
class ObjectivePanel final : public engine::Component {
 public:
  ENGINE_CLONEABLE(ObjectivePanel)
  // How long the finished objectives stay up, in real seconds.
  static constexpr double kHideDelay = 1.0;

  // Shows both objectives and plays the opening.
  void Open(const std::string& first, const std::string& second);
  // Plays the done animation of objective 1 or 2; any other index does nothing.
  void CompleteObjective(int index);
  // Hides the panel a second later, in real time (a paused or slowed race does not hold it up).
  void HideAfterDelay();
  void Hide();

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("firstObjectiveText", firstObjectiveText);
    v("secondObjectiveText", secondObjectiveText);
    v("objectivePanelHideSequence", objectivePanelHideSequence);
    v("objectivePanelOpenSequence", objectivePanelOpenSequence);
    v("firstObjectiveDoneAnimation", firstObjectiveDoneAnimation);
    v("secondObjectiveDoneAnimation", secondObjectiveDoneAnimation);
  }

  engine::Ref<engine::ui::Text> firstObjectiveText;
  engine::Ref<engine::ui::Text> secondObjectiveText;
  engine::Ref<engine::ui::UiSequence> objectivePanelHideSequence;
  engine::Ref<engine::ui::UiSequence> objectivePanelOpenSequence;
  engine::Ref<engine::ui::UiSequence> firstObjectiveDoneAnimation;
  engine::Ref<engine::ui::UiSequence> secondObjectiveDoneAnimation;

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  // The panel may be gone when the delay ends; then nothing is touched.
  static engine::Task<> HideLater(engine::Ref<ObjectivePanel> panel);
};

}  // namespace ui::panels

ENGINE_TYPE_NAME(ui::panels::ObjectivePanel, "UI.Panels.ObjectivePanel");
