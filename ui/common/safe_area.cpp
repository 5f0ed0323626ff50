/*
 * Converts the screen's left and right unsafe margins into offsets of a rectangle, once at start
 * and then from a poll every half second of unscaled time. The offsets last applied are
 * remembered, because each new fit needs the width from before them.
 */
#include "ui/common/safe_area.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace ui::common {

void SafeArea::Start() {
  if (!_rectTransform) _rectTransform = GetComponent<engine::ui::RectTransform>();
  Apply();
}

float SafeArea::UninsetWidth(const engine::ui::RectTransform& rect) const {
  // The right inset is stored as a negative number, so subtracting it adds its width back: 1140 +
  // 60 - 0 = 1200.
  return rect.GetRect().width + _appliedMin.x - _appliedMax.x;
}

void SafeArea::Apply() {
  engine::ui::RectTransform* rect = _rectTransform.Get();
  if (!rect) return;
  const engine::ScreenRect safe = engine::Screen::SafeArea();
  _lastSafeArea = safe;
  const float screenWidth = static_cast<float>(engine::Screen::Width());
  if (screenWidth <= 0) return;
  const float k = ratioMultiplier * (UninsetWidth(*rect) / screenWidth);
  _appliedMin = {safe.x * k, 0.0f};
  _appliedMax = {-(screenWidth - (safe.x + safe.width)) * k, 0.0f};
  rect->SetOffsetMin(_appliedMin);
  rect->SetOffsetMax(_appliedMax);
}

void SafeArea::Update() {
  // A rotation or a change of the display cut-out moves the safe area while the game runs.
  const double now = engine::Time::UnscaledTime();
  if (now < _nextCheck) return;
  _nextCheck = now + 0.5;
  if (!(engine::Screen::SafeArea() == _lastSafeArea)) Apply();
}

}  // namespace ui::common
