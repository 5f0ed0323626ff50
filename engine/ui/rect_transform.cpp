/*
 * Turns anchors, pivot, position and size delta into rectangles, and screen points into points on
 * them. CanvasRect climbs the parents and applies ComputeRect on the way back down; the size
 * setter, GetRect and the utility functions build on it. No result is cached, so a changed
 * ancestor shows in the next call.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

// Position moves by the share that offsets the size change at the upper corner. With pivot 0.5,
// size 100 and position 0, setting -30 gives an offset of 20, size 80 and position 10; the upper
// corner stays at 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - OffsetMin();
  _sizeDelta -= offset;
  _anchoredPosition += offset * (Vector2(1.0f) - _pivot);
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - OffsetMax();
  _sizeDelta += offset;
  _anchoredPosition += offset * _pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  if (axis != 0 && axis != 1) throw ArgumentError("axis must be 0 (x) or 1 (y)");
  Transform* parent = GetTransform()->Parent();
  RectTransform* parentRect = parent ? parent->GetGameObject()->GetComponent<RectTransform>() : nullptr;
  float parentSize = 0.0f;
  if (parentRect) parentSize = parentRect->CanvasRect().size()[axis];
  else if (const Canvas* canvas = GetComponent<Canvas>()) parentSize = canvas->PixelRect().size()[axis];
  // The size delta is what the anchors' span leaves over: size 300 in a 400 wide parent with
  // anchors 0 to 1 stores -100.
  _sizeDelta[axis] = size - parentSize * (_anchorMax[axis] - _anchorMin[axis]);
}

// For a 400 x 200 parent at the origin, anchors (0,0) to (1,0), pivot (0.5,0), position (0,12) and
// size delta (-40,80) give {20, 12, 360, 80}.
Rect RectTransform::ComputeRect(const Rect& parentRect) const {
  Vector2 anchorLow = parentRect.min() + parentRect.size() * _anchorMin;
  Vector2 anchorHigh = parentRect.min() + parentRect.size() * _anchorMax;
  Vector2 size = (anchorHigh - anchorLow) + _sizeDelta;
  Vector2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * _pivot + _anchoredPosition;
  Vector2 low = pivotPoint - size * _pivot;
  return {low.x, low.y, size.x, size.y};
}

Rect RectTransform::CanvasRect() const {
  // A root canvas ends the climb and ignores its own anchors; a nested canvas is laid out like any
  // other rectangle.
  if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return canvas->PixelRect();
  Transform* parent = GetTransform()->Parent();
  if (parent)
    if (const auto* parentRect = parent->GetGameObject()->GetComponent<RectTransform>())
      return ComputeRect(parentRect->CanvasRect());
  return ComputeRect({0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

Rect RectTransform::GetRect() const {
  Rect r = CanvasRect();
  return {-_pivot.x * r.width, -_pivot.y * r.height, r.width, r.height};
}

Canvas* RectTransform::GetCanvas() const {
  Canvas* c = GetComponentInParent<Canvas>(true);
  return c ? c->RootCanvas() : nullptr;
}

float RectTransformUtility::ScaleOf(const RectTransform* rect) {
  if (!rect) return 1.0f;
  const Canvas* canvas = rect->GetCanvas();
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                                                Vector2 screenPoint) {
  if (!rect) return std::nullopt;
  Rect r = rect->CanvasRect();
  Vector2 canvasPoint = screenPoint / ScaleOf(rect);
  // Both terms must be in canvas pixels, hence the division by the scale first.
  return canvasPoint - (r.min() + r.size() * rect->Pivot());
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              Vector2& localPoint) {
  auto p = ScreenPointToLocalPointInRectangle(rect, screenPoint);
  if (!p) return false;
  // Written only on success; a null rectangle leaves the caller's point as it was.
  localPoint = *p;
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
  if (!rect) return false;
  return rect->CanvasRect().Contains(screenPoint / ScaleOf(rect));
}

}  // namespace engine::ui
