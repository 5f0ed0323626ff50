#pragma once
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"

namespace engine::ui {

class Canvas;

// An axis-aligned rectangle: position is its lower-left corner, y up.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  [[nodiscard]] float xMin() const { return x; }
  [[nodiscard]] float yMin() const { return y; }
  [[nodiscard]] float xMax() const { return x + width; }
  [[nodiscard]] float yMax() const { return y + height; }
  [[nodiscard]] Vector2 min() const { return {x, y}; }
  [[nodiscard]] Vector2 max() const { return {x + width, y + height}; }
  [[nodiscard]] Vector2 size() const { return {width, height}; }
  [[nodiscard]] Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside, so neighbouring rectangles leave no gap between them.
  [[nodiscard]] bool Contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
  bool operator==(const Rect&) const = default;
};

// The interface rectangle of an object, beside its Transform: where it sits inside the parent's
// rectangle by anchors (fractions of the parent), a pivot (fraction of itself), the pivot's offset
// from the anchor point and the size beyond the anchors' span. Layout is in canvas pixels; the
// Transform's rotation only turns the picture.
class RectTransform : public Component {
 public:
  ENGINE_CLONEABLE(RectTransform)

  [[nodiscard]] Vector2 AnchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vector2 v) { _anchorMin = v; }
  [[nodiscard]] Vector2 AnchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vector2 v) { _anchorMax = v; }
  [[nodiscard]] Vector2 Pivot() const { return _pivot; }
  void SetPivot(Vector2 v) { _pivot = v; }
  [[nodiscard]] Vector2 AnchoredPosition() const { return _anchoredPosition; }
  void SetAnchoredPosition(Vector2 v) { _anchoredPosition = v; }
  [[nodiscard]] Vector2 SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 v) { _sizeDelta = v; }

  // Corners relative to the anchor corners; setting one keeps the other corner where it is.
  [[nodiscard]] Vector2 OffsetMin() const { return _anchoredPosition - _sizeDelta * _pivot; }
  void SetOffsetMin(Vector2 v);
  [[nodiscard]] Vector2 OffsetMax() const { return _anchoredPosition + _sizeDelta * (Vector2(1.0f) - _pivot); }
  void SetOffsetMax(Vector2 v);

  // Sets the size along one axis (0 = x, 1 = y) whatever the anchors span.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // This rectangle in the parent's coordinates for a parent rectangle.
  [[nodiscard]] Rect ComputeRect(const Rect& parentRect) const;
  // This rectangle in canvas pixels: the chain of parent rectangles up to the root canvas,
  // whose rectangle is the screen (Screen::Width/Height) divided by its scale. Without a canvas
  // above, the parent is the screen at scale 1.
  [[nodiscard]] Rect CanvasRect() const;
  // The rectangle around the pivot, as a local point sees it (x = -pivot.x * width).
  [[nodiscard]] Rect GetRect() const;
  // The canvas this rectangle draws on, or none.
  [[nodiscard]] Canvas* GetCanvas() const;

  // Content form (scenes and prefabs).
  template <class V>
  void VisitFields(V& v) {
    v("_anchorMin", _anchorMin);
    v("_anchorMax", _anchorMax);
    v("_pivot", _pivot);
    v("_anchoredPosition", _anchoredPosition);
    v("_sizeDelta", _sizeDelta);
  }

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _anchoredPosition{0.0f};
  Vector2 _sizeDelta{100.0f, 100.0f};
};

// Conversions between screen points and interface rectangles.
class RectTransformUtility {
 public:
  // The screen point as a point relative to the rectangle's pivot, in canvas pixels. Screen-space
  // canvases face the screen, so every point lands on the rectangle's plane; none only for a
  // missing rectangle.
  [[nodiscard]] static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                                                 Vector2 screenPoint);
  // The C#-shaped form: true and the point when it converts.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector2& localPoint);
  [[nodiscard]] static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
  // Canvas pixels per screen pixel inverted: the scale of the rectangle's root canvas (1 without).
  [[nodiscard]] static float ScaleOf(const RectTransform* rect);
};

}  // namespace engine::ui

ENGINE_TYPE_NAME(engine::ui::RectTransform, "Engine.UI.RectTransform");
