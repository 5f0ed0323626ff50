/*
 * Writes a running score and its target as grouped whole numbers through one member buffer.
 * StartTracking sets the target that UpdateScore compares against, and high-speed changes only
 * pick the suffix for the next score written.
 */
#include "ui/panels/level_score_panel.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "ui/text/no_alloc_text_setter.h"

namespace ui::panels {

using ui::text::NoAllocTextSetter;

namespace {
int WholeScore(float score) {
  // Written as a negation so that NaN, which fails every comparison, also gives 0.
  if (!(score > 0)) return 0;
  // As a float the largest int becomes 2147483648, one past the int range, so even an equal score
  // must be caught before the cast.
  if (score >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(std::trunc(score));
}
}  // namespace

void LevelScorePanel::StartTracking(float targetScore) {
  _targetScore = targetScore;
  if (engine::ui::Text* t = objectiveScoreText.Get()) {
    NoAllocTextSetter::WriteThousands(t, WholeScore(targetScore), _textBuffer, ',', {});
    t->SetColor(defaultObjectiveColor);
  }
  _scoreSuffix = {};
  // The score's text holds the longest score once, so no later frame grows it.
  NoAllocTextSetter::WriteThousands(fanCounterText.Get(), std::numeric_limits<int>::max(), _textBuffer, ',',
                                    kHighSpeedSuffix);
  NoAllocTextSetter::WriteThousands(fanCounterText.Get(), 0, _textBuffer, ',', {});
}

void LevelScorePanel::UpdateScore(float totalScore) {
  NoAllocTextSetter::WriteThousands(fanCounterText.Get(), WholeScore(totalScore), _textBuffer, ',', _scoreSuffix);
  if (totalScore > _targetScore)
    if (engine::ui::Text* t = objectiveScoreText.Get()) t->SetColor(objectiveSuccessColor);
}

// Leaves the target's colour as it is; the next StartTracking puts the default back.
void LevelScorePanel::StopTracking() {
  if (engine::ui::Text* t = fanCounterText.Get()) t->SetColor(engine::Color{1, 1, 1, 1});
  _isHighSpeed = false;
  _scoreSuffix = {};
  if (engine::ui::RectTransform* indicator = highSpeedIndicator.Get()) indicator->GetGameObject()->SetActive(false);
}

void LevelScorePanel::OnHighSpeedStatusChanged(bool active, float) {
  // Acts only when the state flips, so repeated calls with the same value change nothing.
  if (active && !_isHighSpeed) {
    _scoreSuffix = kHighSpeedSuffix;
    _isHighSpeed = true;
  } else if (!active && _isHighSpeed) {
    _scoreSuffix = {};
    _isHighSpeed = false;
  }
}

}  // namespace ui::panels
