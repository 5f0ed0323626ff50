/*
 * Fills the popup's two cards with a race's goals or with their outcome. OnShow unpacks the data,
 * switches the content off again when no race came with it, and picks ShowResults if there is a
 * result, else ShowObjectives. Both branch on the race type and hand a card its label, its
 * formatted value and, for results, a success flag, from which the card derives its icon, colour
 * and sound.
 */
#include "ui/popups/objective_popup.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/text/number_format.h"
#include "engine/ui/ui_resources.h"
#include "ui/popups/race_popups.h"

namespace ui::popups {

using core::level::RaceType;

// Clearing _isShown also silences PlayObjectiveSound for this card.
void ObjectiveCard::Hide() {
  GetGameObject()->SetActive(false);
  _isShown = false;
}

void ObjectiveCard::SetIcon(const std::string& sprite) {
  if (engine::ui::Image* image = objectiveImage.Get())
    image->SetSprite(engine::World::Current().GetExtension<engine::ui::UiResources>().GetSprite(sprite));
}

// The tags open after the label and are not closed, so they style the value only because it comes
// last; text appended behind it would take on the same size, offset and colour.
void ObjectiveCard::SetText(const std::string& label, const char* colorTag, const std::string& value) {
  if (engine::ui::Text* t = objectiveText.Get()) t->SetText(label + "  " + kOffsetTag + kSizeTag + colorTag + value);
}

void ObjectiveCard::Show(const std::string& label, const std::string& value) {
  _isShown = true;
  GetGameObject()->SetActive(true);
  SetIcon(defaultIcon);
  SetText(label, kSuccessColorTag, value);
  _isCompleted = false;
}

// Neither activates the card nor marks it as shown: OnShow has already activated it, and _isShown
// keeps what the last Show or Hide left.
void ObjectiveCard::Complete(const std::string& label, const std::string& value, bool success) {
  _valueColorTag = success ? kSuccessColorTag : kFailColorTag;
  SetIcon(success ? successIcon : failIcon);
  _isSuccess = success;
  _isCompleted = true;
  SetText(label, _valueColorTag.c_str(), value);
}

void ObjectiveCard::PlayObjectiveSound() {
  if (!_isShown) return;
  const char* key = !_isCompleted ? "sfx_resultSound"
                    : _isSuccess  ? "sfx_objectiveComplete"
                                  : "sfx_objectiveFailedSound";
  PlayPopupSfx(_audio, key);
}

void ObjectivePopup::OnShow(const PopupData& data) {
  // The pointer form of any_cast gives null for empty data or another type, so a wrong payload
  // ends in hidden content, not in an exception. BasePopup::Show has already switched the content
  // on by now, hence the explicit switch-off.
  const auto* given = std::any_cast<ObjectivePopupData>(&data);
  if (!given || !given->raceData) {
    SetContentActive(false);
    return;
  }
  // The data carries plain pointers, so the race and the result must stay alive until this call
  // ends, which for a delayed show is after the show delay.
  const core::level::LevelRaceData& race = *given->raceData;
  for (ObjectiveCard* card : {firstObjective.Get(), secondObjective.Get()}) {
    if (!card) continue;
    // A classic race hides the second card, so both are switched on again before the race type
    // decides; otherwise a later time-score result would be missing its second row.
    card->GetGameObject()->SetActive(true);
    if (_audio) card->UseAudio(_audio);
  }
  if (given->result) ShowResults(race, *given->result);
  else ShowObjectives(race);
}

namespace {
std::string Seconds(float limit) { return engine::text::FormatComposite("{0} SECONDS", {static_cast<double>(limit)}); }
std::string Score(float target) { return engine::text::FormatComposite("{0:N0} SCORE", {static_cast<double>(target)}); }
}  // namespace

void ObjectivePopup::ShowObjectives(const core::level::LevelRaceData& race) {
  ObjectiveCard* first = firstObjective.Get();
  ObjectiveCard* second = secondObjective.Get();
  switch (race.raceType) {
    case RaceType::TimeScore:
      if (first) first->Show("FINISH IN", Seconds(race.timeLimit));
      if (second) second->Show("REACH", Score(race.minScoreTarget));
      break;
    case RaceType::ClassicRace:
      if (first) first->Show("FINISH", "1st PLACE");
      if (second) second->Hide();
      break;
    default: SetContentActive(false); break;
  }
}

void ObjectivePopup::ShowResults(const core::level::LevelRaceData& race,
                                 const race::contracts::RaceResultData& result) {
  ObjectiveCard* first = firstObjective.Get();
  ObjectiveCard* second = secondObjective.Get();
  switch (race.raceType) {
    case RaceType::TimeScore:
      // The two limits differ at equality: time must be strictly left, so 0 s remaining fails,
      // while a score equal to the target succeeds, such as 5000 against 5000.
      if (first) first->Complete("FINISH IN", Seconds(race.timeLimit), result.RemainingTime > 0);
      if (second) second->Complete("REACH", Score(race.minScoreTarget), race.minScoreTarget <= result.Score);
      break;
    case RaceType::ClassicRace:
      if (first) first->Complete("FINISH", "1st PLACE", result.Position == 1);
      if (second) second->Hide();
      break;
    default: SetContentActive(false); break;
  }
}

}  // namespace ui::popups
