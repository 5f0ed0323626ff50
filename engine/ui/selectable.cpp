/*
 * Decides when buttons and sliders react to the pointer and keeps a slider's value in its range. A
 * press or drag becomes a fraction of the rectangle, then a value, and ends in Set, which the
 * value and range setters share. Set stores the value before it raises the event, so listeners
 * read the new one.
 */
#include "engine/ui/selectable.h"

#include <cmath>

#include "engine/ui/canvas.h"

namespace engine::ui {

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::AllowsInteraction(GetGameObject()); }

void Button::OnPointerClick(PointerEventData& eventData) {
  (void)eventData;
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

float Slider::ClampValue(float v) const {
  // The bounds may be given in either order, so a slider can run from 10 down to 0.
  float lo = std::min(_min, _max);
  float hi = std::max(_min, _max);
  v = Mathf::Clamp(v, lo, hi);
  if (_wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  float next = ClampValue(v);
  if (next == _value) return;
  _value = next;
  if (notify) onValueChanged.Invoke(_value);
}

void Slider::SetMinValue(float v) {
  _min = v;
  // The event fires only if the new bound moves the value.
  Set(_value, true);
}

void Slider::SetMaxValue(float v) {
  _max = v;
  Set(_value, true);
}

void Slider::SetWholeNumbers(bool v) {
  _wholeNumbers = v;
  Set(_value, true);
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero below.
  if (_max == _min) return 0.0f;
  return Mathf::Clamp01((_value - _min) / (_max - _min));
}

void Slider::SetNormalizedValue(float t) { SetValue(_min + (_max - _min) * Mathf::Clamp01(t)); }

void Slider::UpdateDrag(const PointerEventData& eventData) {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, eventData.position);
  if (!local) return;
  Rect r = rect->GetRect();
  bool horizontal = _direction == Direction::LeftToRight || _direction == Direction::RightToLeft;
  float span = horizontal ? r.width : r.height;
  if (span <= 0.0f) return;
  // GetRect has the pivot as its origin, as the local point does. With width 200 and pivot 0.5, x
  // = 50 gives (50 + 100) / 200 = 0.75, or 0.25 from right to left.
  float t = horizontal ? (local->x - r.xMin()) / span : (local->y - r.yMin()) / span;
  if (_direction == Direction::RightToLeft || _direction == Direction::TopToBottom) t = 1.0f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace engine::ui
