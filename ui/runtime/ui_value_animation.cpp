/*
 * Builds tweens that move a rectangle or fade a canvas group from the current value to a given end
 * value. Each works through a getter and a setter that share an engine::Ref, and also names the
 * object as its target, so the tween can be stopped through it.
 */
#include "ui/runtime/ui_value_animation.h"

#include <cmath>

#include "engine/core/object.h"

namespace ui::runtime {

using engine::tween::Tween;
using engine::tween::Tweens;

Tween UIValueAnimationExtensions::AnimateAnchoredPosition(engine::ui::RectTransform& rect, float x, float y,
                                                          float duration, bool snapping) {
  // The closures may run after the rectangle is destroyed, so they hold a Ref and test it on each
  // call; a captured C++ reference would dangle.
  engine::Ref<engine::ui::RectTransform> target(&rect);
  return Tweens::To<engine::Vector2>([target] { return target ? target->AnchoredPosition() : engine::Vector2(0.0f); },
                                     [target, snapping](engine::Vector2 p) {
                                       if (!target) return;
                                       // Rounds the value written, not the tween's own progress:
                                       // 10.4 is shown as 10.
                                       if (snapping) p = {std::round(p.x), std::round(p.y)};
                                       target->SetAnchoredPosition(p);
                                     },
                                     engine::Vector2(x, y), duration)
      .SetTarget(&rect);
}

Tween UIValueAnimationExtensions::AnimateAnchoredPositionY(engine::ui::RectTransform& rect, float y, float duration,
                                                           bool snapping) {
  engine::Ref<engine::ui::RectTransform> target(&rect);
  return Tweens::To<float>([target] { return target ? target->AnchoredPosition().y : 0.0f; },
                           [target, snapping](float v) {
                             if (!target) return;
                             if (snapping) v = std::round(v);
                             // Reads x afresh on every step, so another animation or a layout
                             // change can move the rectangle sideways meanwhile.
                             target->SetAnchoredPosition({target->AnchoredPosition().x, v});
                           },
                           y, duration)
      .SetTarget(&rect);
}

Tween UIValueAnimationExtensions::AnimateAlpha(engine::ui::CanvasGroup& group, float alpha, float duration) {
  engine::Ref<engine::ui::CanvasGroup> target(&group);
  return Tweens::To<float>([target] { return target ? target->Alpha() : 0.0f; },
                           [target](float a) {
                             // A group that is gone is ignored, and the getter then reports 0.
                             if (target) target->SetAlpha(a);
                           },
                           alpha, duration)
      .SetTarget(&group);
}

}  // namespace ui::runtime
