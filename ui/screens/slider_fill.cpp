/*
 * Copies the slider's normalized value into the image's fill amount at each Update, writing only
 * when the two differ and doing nothing while either reference is unset.
 */
#include "ui/screens/slider_fill.h"

namespace ui::screens {

void SliderFill::Update() {
  engine::ui::Slider* s = slider.Get();
  engine::ui::Image* fill = fillImage.Get();
  if (!s || !fill) return;
  const float t = s->NormalizedValue();
  if (fill->FillAmount() != t) fill->SetFillAmount(t);
}

}  // namespace ui::screens
