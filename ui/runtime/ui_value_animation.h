#pragma once
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace ui::runtime {

// Value animations of interface rectangles and canvas groups, each with its target set so it
// can be stopped by target. The tween library's default easing applies.
class UIValueAnimationExtensions {
 public:
  UIValueAnimationExtensions() = delete;
  static engine::tween::Tween AnimateAnchoredPosition(engine::ui::RectTransform& rect, float x, float y, float duration,
                                                      bool snapping = false);
  static engine::tween::Tween AnimateAnchoredPositionY(engine::ui::RectTransform& rect, float y, float duration,
                                                       bool snapping = false);
  static engine::tween::Tween AnimateAlpha(engine::ui::CanvasGroup& group, float alpha, float duration);
};

}  // namespace ui::runtime
