#pragma once
#include <array>
#include <string_view>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/math.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace ui::panels {

// The time-score race's running score against its target. The race screen feeds it the player's
// score every frame; nothing is allocated for it.
class LevelScorePanel final : public engine::Component {
 public:
  ENGINE_CLONEABLE(LevelScorePanel)
  static constexpr std::string_view kHighSpeedSuffix = "<sprite name=\"Arrow\">";
  // The longest text: the largest whole score with its separators ("2,147,483,647") and the
  // high-speed suffix. A shorter buffer would cut the sprite tag into visible characters.
  static constexpr int kLongestScoreDigits = 13;
  static constexpr int kTextBufferSize = kLongestScoreDigits + static_cast<int>(kHighSpeedSuffix.size());

  // Shows the target and starts from no suffix.
  void StartTracking(float targetScore);
  // Writes the score (truncated) with its suffix; above the target (not at it) the target turns
  // the success colour and stays so.
  void UpdateScore(float totalScore);
  void StopTracking();
  void OnHighSpeedStatusChanged(bool active, float seconds);

  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("fanCounterText", fanCounterText);
    v("highSpeedIndicator", highSpeedIndicator);
    v("objectiveScoreText", objectiveScoreText);
    v("objectiveSuccessColor", objectiveSuccessColor);
    v("defaultObjectiveColor", defaultObjectiveColor);
  }
  engine::Ref<engine::ui::Text> fanCounterText;
  engine::Ref<engine::ui::RectTransform> highSpeedIndicator;
  engine::Ref<engine::ui::Text> objectiveScoreText;
  engine::Color objectiveSuccessColor{0.86f, 1.0f, 0.01f, 1.0f};
  engine::Color defaultObjectiveColor{1, 1, 1, 1};

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  bool _isHighSpeed = false;
  std::string_view _scoreSuffix;
  float _targetScore = 0;
  std::array<char, kTextBufferSize> _textBuffer{};
};

}  // namespace ui::panels

ENGINE_TYPE_NAME(ui::panels::LevelScorePanel, "UI.Panels.LevelScorePanel");
