/*
 * Turns a race's results and rewards into the texts of the end screens. Setup fills in the
 * objective and then shows the panel through Open, while ShowRewards writes the breakdown; neither
 * reads what the other wrote. Numbers pass through the static formatters first and then through
 * Set or SetLine, which skip a reference that yields null.
 */
#include "ui/panels/result_panels.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/text/number_format.h"

namespace ui::panels {

using engine::text::FormatComposite;

void ResultRewardPanel::SetTexts(const std::string& result, const std::string& reward) {
  if (engine::ui::Text* t = resultText.Get()) t->SetText(result);
  if (engine::ui::Text* t = rewardText.Get()) t->SetText(reward);
}

// A half goes to its even neighbour, so 12.5 gives "12" and 37.5 gives "38". The cast needs a
// value that fits std::int64_t.
std::string RaceResultPanel::Rounded(float value) {
  return engine::text::ToString(static_cast<std::int64_t>(engine::text::RoundHalfEven(value)), "G");
}

std::string RaceResultPanel::General(float value) { return engine::text::ToString(value, "G"); }

// Truncating first keeps N0 from rounding up: 1999.9 shows as "1,999" and not "2,000", so a
// positive total is not shown as more than it is.
std::string RaceResultPanel::Total(const race::contracts::RaceRewardData& reward) {
  return engine::text::ToString(std::trunc(static_cast<double>(reward.GetTotal())), "N0");
}

void RaceResultPanel::Open(const engine::Ref<engine::ui::UiSequence>& sequence) {
  GetGameObject()->SetActive(true);
  if (engine::ui::UiSequence* s = sequence.Get()) s->Play();
}

void ClassicRaceResultPanel::Setup(const core::level::LevelData&, const race::contracts::RaceResultData& result) {
  Set(objectiveNameText, "POSITION");
  Set(objectiveText, FormatComposite("{0}/{1}", {result.Position, result.RacerCount}));
  // A race without a field keeps no place: no "0/0" row.
  const bool placed = result.RacerCount > 0;
  // The row is switched both ways, so a panel that hid it for one race shows it again when set up
  // for a race with racers.
  for (engine::ui::Text* t : {objectiveNameText.Get(), objectiveText.Get()})
    if (t) t->GetGameObject()->SetActive(placed);
  Open(openSequence);
}

void ClassicRaceResultPanel::ShowRewards(const race::contracts::RaceResultData& result,
                                         const race::contracts::RaceRewardData& reward) {
  SetLine(highSpeedRewardPanel, Rounded(result.LongestHighSpeedTime) + "s", Rounded(reward.HighSpeedReward));
  SetLine(distanceRewardPanel, Rounded(result.DistanceTravelled) + "km", Rounded(reward.DistanceReward));
  Set(missionCompleteRewardText, engine::text::ToString(reward.SuccessReward, "N0"));
  Set(totalRewardText, Total(reward));
}

void TimeScoreRaceResultPanel::Setup(const core::level::LevelData& level,
                                     const race::contracts::RaceResultData& result) {
  Set(totalScoreText, engine::text::ToString(std::trunc(static_cast<double>(result.Score)), "N0"));
  Set(objectiveNameText, "TARGET SCORE");
  Set(objectiveText, engine::text::ToString(static_cast<double>(level.raceData.minScoreTarget), "N0"));
  Open(openSequence);
}

void TimeScoreRaceResultPanel::ShowRewards(const race::contracts::RaceResultData& result,
                                           const race::contracts::RaceRewardData& reward) {
  // General keeps the fraction, so an overtake reward of 37.5 stays "37.5" here while the same
  // amount on the high speed line reads "38".
  SetLine(overtakeRewardsPanel, General(result.OvertakeCount), General(reward.OvertakeReward));
  SetLine(highSpeedRewardPanel, Rounded(result.LongestHighSpeedTime) + "s", Rounded(reward.HighSpeedReward));
  SetLine(maxComboRewardPanel, General(result.MaxCombo), General(reward.ComboReward));
  SetLine(distanceRewardPanel, Rounded(result.DistanceTravelled) + "km", Rounded(reward.DistanceReward));
  Set(missionCompleteRewardText, engine::text::ToString(reward.SuccessReward, "N0"));
  Set(totalRewardText, Total(reward));
}

}  // namespace ui::panels
