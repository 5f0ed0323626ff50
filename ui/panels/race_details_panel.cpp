/*
 * Fills the race panel's texts from a level start context, going as far as the available data
 * allows.
 */
#include "ui/panels/race_details_panel.h"

#include "engine/text/number_format.h"
#include "ui/common/ui_text_container.h"

namespace ui::panels {

void RaceDetailsPanel::Show(const core::level::LevelStartContext& context) {
  if (engine::ui::Text* t = _raceIndexText.Get())
    t->SetText(engine::text::ToString(context.GetDisplayedLevelNumber(), "D2"));
  const core::level::LevelData* level = context.levelData;
  // The match is case-sensitive, and a missing level counts as a normal race.
  const bool tutorial = level && level->GetDisplayName().find("Tutorial") != std::string::npos;
  if (engine::ui::Text* t = raceDetailText.Get()) t->SetText(tutorial ? "TUTORIAL" : "RACE");
  // Number and kind are already written here; without a level or the text container, name and
  // description keep their former text.
  if (!level) return;
  const auto* texts = ui::common::UITextContainer::Instance();
  if (!texts) return;
  if (engine::ui::Text* t = _raceNameText.Get()) t->SetText(texts->GetRaceDisplayName(level->raceData.raceType));
  if (_hasDescription)
    if (engine::ui::Text* t = _descriptionText.Get()) t->SetText(texts->GetRaceDescription(level->raceData.raceType));
}

}  // namespace ui::panels
