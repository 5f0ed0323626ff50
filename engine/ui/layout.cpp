/*
 * Computes sizes and positions for trees of interface rectangles. Rebuild first lets fitters size
 * themselves from their content, then lets groups place their children, so groups see fitted
 * sizes. Both passes measure through PreferredSize, which recurses through nested groups down to
 * texts and sprites. Results are written straight into the RectTransforms, which later steps read
 * back, so the order of the passes matters.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/graphic.h"

namespace engine::ui {

namespace {
RectTransform* RectOf(Transform* t) { return t->GetGameObject()->GetComponent<RectTransform>(); }

// Decides which children take part in a layout. Measuring and placing must use this same test, or
// gaps and shares would not match the children placed. It also guarantees that RectOf gives a
// rectangle, which the loops below dereference unchecked.
bool Counts(Transform* t) {
  GameObject* go = t->GetGameObject();
  return go->ActiveSelf() && go->GetComponent<RectTransform>() && !LayoutRebuilder::Ignored(go);
}

// Offsets of a column of `content` within `space`, by the alignment's row or column (0, 1, 2).
float Align(float space, float content, int where) {
  if (where == 1) return (space - content) * 0.5f;
  if (where == 2) return space - content;
  return 0.0f;
}

// Children come before their parent, so an outer fitter measures inner rectangles that already
// have their fitted size.
void FitPass(Transform* t) {
  for (int i = 0; i < t->ChildCount(); ++i) FitPass(t->GetChild(i));
  GameObject* go = t->GetGameObject();
  if (!go->ActiveSelf()) return;
  if (auto* fitter = go->GetComponent<ContentSizeFitter>(); fitter && fitter->IsEnabled()) fitter->SetLayout();
}

// Parents come before their children, because a nested group divides the rectangle its parent has
// just given it. An inactive object ends the descent for its whole subtree.
void GroupPass(Transform* t) {
  GameObject* go = t->GetGameObject();
  if (!go->ActiveSelf()) return;
  if (auto* group = go->GetComponent<LayoutGroup>(); group && group->IsEnabled()) group->SetLayout();
  for (int i = 0; i < t->ChildCount(); ++i) GroupPass(t->GetChild(i));
}
}  // namespace

bool LayoutRebuilder::Ignored(GameObject* go) {
  auto* e = go->GetComponent<LayoutElement>();
  return e && e->IsEnabled() && e->ignoreLayout;
}

// The first source that answers wins. A layout element with a negative value falls through to the
// content, so it can override one axis and leave the other measured.
float LayoutRebuilder::PreferredSize(GameObject* go, int axis) {
  if (auto* e = go->GetComponent<LayoutElement>(); e && e->IsEnabled()) {
    const float p = axis == 0 ? e->preferredWidth : e->preferredHeight;
    if (p >= 0) return p;
  }
  if (auto* g = go->GetComponent<LayoutGroup>(); g && g->IsEnabled()) return g->PreferredSize(axis);
  if (auto* text = go->GetComponent<Text>(); text && text->IsEnabled())
    return axis == 0 ? text->PreferredWidth() : text->PreferredHeight();
  if (auto* image = go->GetComponent<Image>(); image && image->IsEnabled() && image->GetSprite())
    return image->PreferredSize()[axis];
  // Nothing to measure: a group that sizes it gives it only what is spare.
  return 0.0f;
}

float LayoutRebuilder::FlexibleSize(GameObject* go, int axis) {
  if (auto* e = go->GetComponent<LayoutElement>(); e && e->IsEnabled()) {
    const float f = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    // Zero is a set value too; it gives the same result as leaving the field unset.
    if (f >= 0) return f;
  }
  return 0.0f;
}

void LayoutRebuilder::Place(RectTransform* child, float x, float yFromTop, float width, float height) {
  // With both anchors on one point, the size delta is the size itself, so the anchors are set
  // along with it.
  child->SetAnchorMin({0, 1});
  child->SetAnchorMax({0, 1});
  child->SetSizeDelta({width, height});
  const Vector2 pivot = child->Pivot();
  // The anchored position locates the pivot, with y pointing up. A 100 by 40 child at x 10, 20
  // from the top, with a centred pivot, goes to (60, -40).
  child->SetAnchoredPosition({x + pivot.x * width, -(yFromTop + (1 - pivot.y) * height)});
}

void LayoutRebuilder::Rebuild(Transform* root) {
  if (!root) return;
  FitPass(root);
  GroupPass(root);
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
  Transform* t = GetTransform();
  const int along = _vertical ? 1 : 0;
  float total = 0;
  int count = 0;
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  for (int i = 0; i < t->ChildCount(); ++i) {
    Transform* c = t->GetChild(i);
    if (!Counts(c)) continue;
    // A child whose size the group leaves alone counts with the size it has.
    const float size =
        control ? LayoutRebuilder::PreferredSize(c->GetGameObject(), axis) : RectOf(c)->CanvasRect().size()[axis];
    // Sizes add up along the group's direction, while across it the largest child decides. A row
    // of children 50 by 20 and 80 by 30 with spacing 10 and no padding wants 140 by 30.
    total = axis == along ? total + size : std::max(total, size);
    ++count;
  }
  if (axis == along && count > 1) total += spacing * static_cast<float>(count - 1);
  return total + (axis == 0 ? padding.left + padding.right : padding.top + padding.bottom);
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  Transform* t = GetTransform();
  const Rect r = self->CanvasRect();
  const int along = _vertical ? 1 : 0;
  const int across = 1 - along;
  const float inner[2] = {r.width - padding.left - padding.right, r.height - padding.top - padding.bottom};
  const bool control[2] = {childControlWidth, childControlHeight};
  const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

  // Sizes along the axis first, to share what is left among flexible children.
  float used = 0, flexTotal = 0;
  int count = 0;
  for (int i = 0; i < t->ChildCount(); ++i) {
    Transform* c = t->GetChild(i);
    if (!Counts(c)) continue;
    GameObject* go = c->GetGameObject();
    used += control[along] ? LayoutRebuilder::PreferredSize(go, along) : RectOf(c)->CanvasRect().size()[along];
    float flex = LayoutRebuilder::FlexibleSize(go, along);
    if (expand[along]) flex = std::max(flex, 1.0f);
    flexTotal += flex;
    ++count;
  }
  // Without children the gap count below would be -1.
  if (count == 0) return;
  used += spacing * static_cast<float>(count - 1);
  // When the children need more than there is, spare stays 0: they keep their preferred sizes and
  // run past the edge instead of shrinking.
  const float spare = std::max(0.0f, inner[along] - used);
  // The alignment value counts row by row in threes: 5 gives column 2, row 1, so right and middle.
  const int column = static_cast<int>(childAlignment) % 3;
  const int row = static_cast<int>(childAlignment) / 3;
  const int alignAlong = _vertical ? row : column;
  const int alignAcross = _vertical ? column : row;
  // Flexible children that the group sizes take up the spare room, so they start at the edge.
  // Otherwise the block is aligned as a whole.
  float pos = (flexTotal > 0 && control[along]) ? 0.0f : Align(inner[along], used, alignAlong);

  for (int i = 0; i < t->ChildCount(); ++i) {
    Transform* c = t->GetChild(i);
    if (!Counts(c)) continue;
    GameObject* go = c->GetGameObject();
    RectTransform* rt = RectOf(c);
    const Vector2 current = rt->CanvasRect().size();
    float size[2];
    if (control[along]) {
      float flex = LayoutRebuilder::FlexibleSize(go, along);
      if (expand[along]) flex = std::max(flex, 1.0f);
      // The flex must be worked out as in the first loop, or the shares would not add up to spare.
      // With 300 inside, spacing 10 and children preferring 50 and 100, spare is 140; equal flex
      // makes them 120 and 170, at 0 and 130.
      size[along] = LayoutRebuilder::PreferredSize(go, along) + (flexTotal > 0 ? spare * flex / flexTotal : 0.0f);
    } else {
      size[along] = current[along];
    }
    if (control[across]) {
      const float preferred = LayoutRebuilder::PreferredSize(go, across);
      // An expanding or flexible child fills the cross axis; another keeps its preferred size, cut
      // to the space inside the padding.
      size[across] = expand[across] || LayoutRebuilder::FlexibleSize(go, across) > 0
                         ? inner[across]
                         : std::min(preferred, inner[across]);
    } else {
      size[across] = current[across];
    }
    const float offsetAcross = Align(inner[across], size[across], alignAcross);
    if (_vertical) LayoutRebuilder::Place(rt, padding.left + offsetAcross, padding.top + pos, size[0], size[1]);
    else LayoutRebuilder::Place(rt, padding.left + pos, padding.top + offsetAcross, size[0], size[1]);
    pos += size[along] + spacing;
  }
}

// The result is at least 1, since callers divide by it.
int GridLayoutGroup::Columns(int count) const {
  if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
  if (constraint == Constraint::FixedRowCount) {
    const int rows = std::max(1, constraintCount);
    // Rounds up so that the children fit in the fixed number of rows: 7 children in 3 rows need 3
    // columns.
    return std::max(1, (count + rows - 1) / rows);
  }
  auto* self = GetComponent<RectTransform>();
  const float width = self ? self->CanvasRect().width - padding.left - padding.right : cellSize.x;
  // The last column needs no gap after it, so one spacing is added to the width: 320 with cells of
  // 100 and spacing 10 gives 330 / 110 = 3. The small extra keeps rounding from losing a column
  // that fits exactly.
  return std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
}

float GridLayoutGroup::PreferredSize(int axis) const {
  Transform* t = GetTransform();
  int count = 0;
  for (int i = 0; i < t->ChildCount(); ++i)
    if (Counts(t->GetChild(i))) ++count;
  // Columns beyond the child count would be empty, so they add no width. The lower bound of 1
  // keeps the division below valid when there are no children.
  const int columns = std::min(Columns(count), std::max(count, 1));
  const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
  if (axis == 0) return padding.left + padding.right + columns * cellSize.x + std::max(0, columns - 1) * spacing.x;
  return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::SetLayout() {
  Transform* t = GetTransform();
  int count = 0;
  for (int i = 0; i < t->ChildCount(); ++i)
    if (Counts(t->GetChild(i))) ++count;
  const int columns = Columns(count);
  int index = 0;
  for (int i = 0; i < t->ChildCount(); ++i) {
    Transform* c = t->GetChild(i);
    if (!Counts(c)) continue;
    // The index counts only children that take part, so skipped ones leave no empty cell.
    const int col = index % columns, row = index / columns;
    LayoutRebuilder::Place(RectOf(c), padding.left + col * (cellSize.x + spacing.x),
                           padding.top + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    ++index;
  }
}

void ContentSizeFitter::SetLayout() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  GameObject* go = GetGameObject();
  // Measure as content, ignoring the size this object already has.
  auto preferred = [&](int axis) {
    if (auto* g = go->GetComponent<LayoutGroup>(); g && g->IsEnabled()) return g->PreferredSize(axis);
    if (auto* text = go->GetComponent<Text>(); text && text->IsEnabled())
      return axis == 0 ? text->PreferredWidth() : text->PreferredHeight();
    if (auto* image = go->GetComponent<Image>(); image && image->IsEnabled()) return image->PreferredSize()[axis];
    // With nothing to measure, the present size is returned and the fit leaves it as it is.
    return rt->CanvasRect().size()[axis];
  };
  // Width goes first: a wrapping text measures its height at the current rectangle width, which
  // this line may have just changed.
  if (horizontalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(0, preferred(0));
  if (verticalFit != FitMode::Unconstrained) rt->SetSizeWithCurrentAnchors(1, preferred(1));
}

}  // namespace engine::ui
