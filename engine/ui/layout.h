#pragma once
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_layout.h"

namespace engine::ui {

// Sizes a layout group reads from a child instead of its content; below 0 means not set.
class LayoutElement : public Component {
 public:
  ENGINE_CLONEABLE(LayoutElement)
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  bool ignoreLayout = false;

  template <class V>
  void VisitFields(V& v) {
    v("_ignoreLayout", ignoreLayout);
    v("_minWidth", minWidth);
    v("_minHeight", minHeight);
    v("_preferredWidth", preferredWidth);
    v("_preferredHeight", preferredHeight);
    v("_flexibleWidth", flexibleWidth);
    v("_flexibleHeight", flexibleHeight);
  }

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
  template <class V>
  void VisitFields(V& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
};

// Places the active children of its object; the canvas runs it every frame before drawing.
class LayoutGroup : public Component {
 public:
  Padding padding;
  TextAlignment childAlignment = TextAlignment::TopLeft;

  // Lays the children out inside this object's rectangle.
  virtual void SetLayout() = 0;
  // The size the group wants along an axis (0 x, 1 y), for fitters and enclosing groups.
  [[nodiscard]] virtual float PreferredSize(int axis) const = 0;

  template <class V>
  void VisitFields(V& v) {
    v("_padding", padding);
    v("_childAlignment", childAlignment);
  }

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

// A row (horizontal) or a column (vertical) of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = true, childControlHeight = true;
  bool childForceExpandWidth = true, childForceExpandHeight = true;

  void SetLayout() override;
  [[nodiscard]] float PreferredSize(int axis) const override;

  template <class V>
  void VisitFields(V& v) {
    LayoutGroup::VisitFields(v);
    v("_spacing", spacing);
    v("_childControlWidth", childControlWidth);
    v("_childControlHeight", childControlHeight);
    v("_childForceExpandWidth", childForceExpandWidth);
    v("_childForceExpandHeight", childForceExpandHeight);
  }

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

 private:
  bool _vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  ENGINE_CLONEABLE(HorizontalLayoutGroup)
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  ENGINE_CLONEABLE(VerticalLayoutGroup)
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of one size, filled row by row from the top left.
class GridLayoutGroup : public LayoutGroup {
 public:
  ENGINE_CLONEABLE(GridLayoutGroup)
  enum class Constraint : std::uint8_t { Flexible, FixedColumnCount, FixedRowCount };
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void SetLayout() override;
  [[nodiscard]] float PreferredSize(int axis) const override;

  template <class V>
  void VisitFields(V& v) {
    LayoutGroup::VisitFields(v);
    v("_cellSize", cellSize);
    v("_spacing", spacing);
    v("_constraint", constraint);
    v("_constraintCount", constraintCount);
  }

 private:
  [[nodiscard]] int Columns(int count) const;
};

// Sizes its own rectangle to its content's preferred size.
class ContentSizeFitter : public Component {
 public:
  ENGINE_CLONEABLE(ContentSizeFitter)
  enum class FitMode : std::uint8_t { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayout();

  template <class V>
  void VisitFields(V& v) {
    v("_horizontalFit", horizontalFit);
    v("_verticalFit", verticalFit);
  }

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

// Runs fitters (children first) and then groups (parents first) over a tree.
class LayoutRebuilder {
 public:
  static void Rebuild(Transform* root);
  // What a layout reads from an object along an axis: a layout element's preferred size, a
  // group's, a text's or a sprite's, else 0.
  [[nodiscard]] static float PreferredSize(GameObject* go, int axis);
  [[nodiscard]] static float FlexibleSize(GameObject* go, int axis);
  [[nodiscard]] static bool Ignored(GameObject* go);
  // Puts a child at (x, y) from the parent's top-left corner with a size, anchored top-left.
  static void Place(RectTransform* child, float x, float yFromTop, float width, float height);
};

}  // namespace engine::ui

ENGINE_TYPE_NAME(engine::ui::LayoutElement, "Engine.UI.LayoutElement");
ENGINE_TYPE_NAME(engine::ui::HorizontalLayoutGroup, "Engine.UI.HorizontalLayoutGroup");
ENGINE_TYPE_NAME(engine::ui::VerticalLayoutGroup, "Engine.UI.VerticalLayoutGroup");
ENGINE_TYPE_NAME(engine::ui::GridLayoutGroup, "Engine.UI.GridLayoutGroup");
ENGINE_TYPE_NAME(engine::ui::ContentSizeFitter, "Engine.UI.ContentSizeFitter");
