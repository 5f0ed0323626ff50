/*
 * Fills in two objective texts and plays the panel's open, done and hide sequences. Text or
 * sequence references that are not set are passed over, so a panel may lack some of them.
 */
#include "ui/panels/objective_panel.h"

#include "engine/tasks/awaiters.h"

namespace ui::panels {

namespace {
void Play(const engine::Ref<engine::ui::UiSequence>& sequence) {
  if (engine::ui::UiSequence* s = sequence.Get()) s->Play();
}
}  // namespace

void ObjectivePanel::Open(const std::string& first, const std::string& second) {
  if (engine::ui::Text* t = firstObjectiveText.Get()) t->SetText(first);
  if (engine::ui::Text* t = secondObjectiveText.Get()) t->SetText(second);
  Play(objectivePanelOpenSequence);
}

void ObjectivePanel::CompleteObjective(int index) {
  if (index == 1) Play(firstObjectiveDoneAnimation);
  else if (index == 2) Play(secondObjectiveDoneAnimation);
}

// Nobody awaits the task, so it carries a Ref instead of a bare this, which could dangle once the
// delay ends.
void ObjectivePanel::HideAfterDelay() { HideLater(engine::Ref<ObjectivePanel>(this)).Forget(); }

void ObjectivePanel::Hide() { Play(objectivePanelHideSequence); }

engine::Task<> ObjectivePanel::HideLater(engine::Ref<ObjectivePanel> panel) {
  co_await engine::Delay(kHideDelay, engine::DelayType::Unscaled);
  if (ObjectivePanel* p = panel.Get()) p->Hide();
}

}  // namespace ui::panels
