/*
 * Declares the end-of-race panels and the small reward line they are built from. Setup and
 * ShowRewards are virtual, so a caller can work through RaceResultPanel without knowing which kind
 * of race was run. The base supplies the number formats and the null-tolerant setters, and the two
 * variants decide which values go where. The panels store references to their widgets but no race
 * data: it comes in as arguments and leaves as text.
 */
#pragma once
#include <string>

#include "core/level/level_data.h"
#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_sequence.h"
#include "race/contracts/race_records.h"

namespace ui::panels {

// One line of a reward breakdown: what was achieved and what it paid.
class ResultRewardPanel final : public engine::Component {
 public:
  ENGINE_CLONEABLE(ResultRewardPanel)
  void SetTexts(const std::string& result, const std::string& reward);

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    // The keys equal the member names. A reference added to the class has to be listed here too,
    // or a visitor will not see it.
    v("resultText", resultText);
    v("rewardText", rewardText);
    v("rewardPanelShowSequence", rewardPanelShowSequence);
  }
  engine::Ref<engine::ui::Text> resultText;
  engine::Ref<engine::ui::Text> rewardText;
  engine::Ref<engine::ui::UiSequence> rewardPanelShowSequence;

 protected:
  // The texts change when SetTexts is called, not with time, so no per-frame work is needed.
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

// What a race asked for and the reward breakdown, on the victory and defeat screens.
class RaceResultPanel : public engine::Component {
 public:
  // Fills in the objective and opens the panel. Both variants write their texts before they call
  // Open, so the opening sequence starts with the new race's values already in place.
  virtual void Setup(const core::level::LevelData& level, const race::contracts::RaceResultData& result) = 0;
  // Writes texts and nothing more: it neither activates the panel nor plays a sequence, so it is
  // Setup that makes the result visible.
  virtual void ShowRewards(const race::contracts::RaceResultData& result,
                           const race::contracts::RaceRewardData& reward) = 0;

  // The number forms of the breakdown: "rounded" halves to even, the total truncated.
  [[nodiscard]] static std::string Rounded(float value);
  // Keeps the fraction, so 12.25 gives "12.25". A whole count passed in comes out whole, as 12
  // gives "12"; float holds whole numbers exactly up to 16,777,216.
  [[nodiscard]] static std::string General(float value);
  // Covers the whole reward, including parts a panel has no line for: an overtake reward counts
  // towards the classic total although that panel does not list it.
  [[nodiscard]] static std::string Total(const race::contracts::RaceRewardData& reward);

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
  static void Set(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.Get()) t->SetText(value);
  }
  // The line is checked for null here and its two texts in SetTexts, so a partly wired panel still
  // fills in what it has.
  static void SetLine(const engine::Ref<ResultRewardPanel>& line, const std::string& result,
                      const std::string& reward) {
    if (ResultRewardPanel* l = line.Get()) l->SetTexts(result, reward);
  }
  // Activates the object before playing the sequence. Without a sequence the panel still appears,
  // just with no opening animation.
  void Open(const engine::Ref<engine::ui::UiSequence>& sequence);
};

// For races judged by place. The objective row depends on RacerCount, and its name and value are
// shown or hidden together.
class ClassicRaceResultPanel final : public RaceResultPanel {
 public:
  ENGINE_CLONEABLE(ClassicRaceResultPanel)
  void Setup(const core::level::LevelData& level, const race::contracts::RaceResultData& result) override;
  void ShowRewards(const race::contracts::RaceResultData& result,
                   const race::contracts::RaceRewardData& reward) override;

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("objectiveText", objectiveText);
    v("objectiveNameText", objectiveNameText);
    v("highSpeedRewardPanel", highSpeedRewardPanel);
    v("distanceRewardPanel", distanceRewardPanel);
    v("missionCompleteRewardText", missionCompleteRewardText);
    v("totalRewardText", totalRewardText);
    v("openSequence", openSequence);
  }
  engine::Ref<engine::ui::Text> objectiveText;
  engine::Ref<engine::ui::Text> objectiveNameText;
  engine::Ref<ResultRewardPanel> highSpeedRewardPanel;
  engine::Ref<ResultRewardPanel> distanceRewardPanel;
  engine::Ref<engine::ui::Text> missionCompleteRewardText;
  engine::Ref<engine::ui::Text> totalRewardText;
  engine::Ref<engine::ui::UiSequence> openSequence;
};

// For races judged by score. The target comes from the level and the score from the result; Setup
// prints both and does not compare them.
class TimeScoreRaceResultPanel final : public RaceResultPanel {
 public:
  ENGINE_CLONEABLE(TimeScoreRaceResultPanel)
  void Setup(const core::level::LevelData& level, const race::contracts::RaceResultData& result) override;
  void ShowRewards(const race::contracts::RaceResultData& result,
                   const race::contracts::RaceRewardData& reward) override;

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("totalScoreText", totalScoreText);
    v("objectiveText", objectiveText);
    v("objectiveNameText", objectiveNameText);
    v("overtakeRewardsPanel", overtakeRewardsPanel);
    v("highSpeedRewardPanel", highSpeedRewardPanel);
    v("maxComboRewardPanel", maxComboRewardPanel);
    v("distanceRewardPanel", distanceRewardPanel);
    v("missionCompleteRewardText", missionCompleteRewardText);
    v("totalRewardText", totalRewardText);
    v("openSequence", openSequence);
  }
  engine::Ref<engine::ui::Text> totalScoreText;
  engine::Ref<engine::ui::Text> objectiveText;
  engine::Ref<engine::ui::Text> objectiveNameText;
  engine::Ref<ResultRewardPanel> overtakeRewardsPanel;
  engine::Ref<ResultRewardPanel> highSpeedRewardPanel;
  engine::Ref<ResultRewardPanel> maxComboRewardPanel;
  engine::Ref<ResultRewardPanel> distanceRewardPanel;
  engine::Ref<engine::ui::Text> missionCompleteRewardText;
  engine::Ref<engine::ui::Text> totalRewardText;
  engine::Ref<engine::ui::UiSequence> openSequence;
};

}  // namespace ui::panels

// The abstract RaceResultPanel has no entry of its own, as no object can have it as its exact
// type.
ENGINE_TYPE_NAME(ui::panels::ResultRewardPanel, "UI.Panels.ResultRewardPanel");
ENGINE_TYPE_NAME(ui::panels::ClassicRaceResultPanel, "UI.Panels.ClassicRaceResultPanel");
ENGINE_TYPE_NAME(ui::panels::TimeScoreRaceResultPanel, "UI.Panels.TimeScoreRaceResultPanel");
