/*
 * Scrolls content inside a viewport and builds a dropdown's option list on top of that. ScrollRect
 * keeps no scroll position: it derives it from the content and viewport rectangles and scrolls by
 * shifting the content's anchored position. Dropdown::Show creates a blocker, a list and one
 * button per option, and Hide destroys them, whether an option or the blocker was clicked. The
 * list reference doubles as the open flag, and the chosen index is kept within the options while
 * there are any.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = _viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

// How far the content can travel on an axis, 0 for x and 1 for y. Content 300 high in a viewport
// of 100 gives 200; content that fits gives 0.
float ScrollRect::Range(int axis) const {
  RectTransform* content = _content.Get();
  RectTransform* viewport = Viewport();
  if (!content || !viewport) return 0.0f;
  return std::max(0.0f, content->CanvasRect().size()[axis] - viewport->CanvasRect().size()[axis]);
}

// Content anchored at the top: y offset 0 shows the top, Range(1) the bottom.
float ScrollRect::VerticalNormalizedPosition() const {
  RectTransform* content = _content.Get();
  const float range = Range(1);
  // With nothing to scroll the position counts as the top, which also avoids dividing by zero.
  if (!content || range <= 0) return 1.0f;
  RectTransform* viewport = Viewport();
  const float offset = viewport->CanvasRect().yMax() - content->CanvasRect().yMax();  // <= 0 when scrolled
  // With a range of 200 and the content pushed up by 50, the offset is -50 and the result 0.75.
  return Mathf::Clamp01(1.0f + offset / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  RectTransform* content = _content.Get();
  if (!content) return;
  const float target = (1.0f - Mathf::Clamp01(value)) * Range(1);  // how far the top is pushed up
  const float now = content->CanvasRect().yMax() - Viewport()->CanvasRect().yMax();
  Vector2 p = content->AnchoredPosition();
  // Moves by the difference between wanted and current offset, so the result does not depend on
  // how the content is anchored.
  p.y += target - now;
  content->SetAnchoredPosition(p);
}

float ScrollRect::HorizontalNormalizedPosition() const {
  RectTransform* content = _content.Get();
  const float range = Range(0);
  if (!content || range <= 0) return 0.0f;
  const float offset = Viewport()->CanvasRect().xMin() - content->CanvasRect().xMin();
  return Mathf::Clamp01(offset / range);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  RectTransform* content = _content.Get();
  if (!content) return;
  const float target = Mathf::Clamp01(value) * Range(0);
  const float now = Viewport()->CanvasRect().xMin() - content->CanvasRect().xMin();
  Vector2 p = content->AnchoredPosition();
  // Scrolling right moves the content left, hence the minus sign.
  p.x -= target - now;
  content->SetAnchoredPosition(p);
}

// Converts the position to a distance, adds the movement and converts back. With a range of 200,
// 50 already scrolled and a delta of 30, the distance is 80 and the vertical position 0.6.
// Clamping stops the content at its ends.
void ScrollRect::MoveBy(Vector2 delta) {
  if (_vertical && Range(1) > 0) {
    const float range = Range(1);
    const float now = (1.0f - VerticalNormalizedPosition()) * range;
    SetVerticalNormalizedPosition(1.0f - Mathf::Clamp(now + delta.y, 0.0f, range) / range);
  }
  if (_horizontal && Range(0) > 0) {
    const float range = Range(0);
    const float now = HorizontalNormalizedPosition() * range;
    SetHorizontalNormalizedPosition(Mathf::Clamp(now - delta.x, 0.0f, range) / range);
  }
}

// Nothing is recorded when a drag begins, since each OnDrag works from its own delta.
void ScrollRect::OnBeginDrag(PointerEventData&) {}
void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!IsActiveAndEnabled()) return;
  // The pointer delta is divided by the scale to match the canvas units that MoveBy works in.
  MoveBy(eventData.delta / RectTransformUtility::ScaleOf(GetComponent<RectTransform>()));
}
void ScrollRect::OnEndDrag(PointerEventData&) {}

void Dropdown::OnAfterDeserialize() {
  // With no options the upper bound would be -1, below the lower one, which std::clamp does not
  // permit.
  if (_options.empty()) _value = 0;
  else _value = std::clamp(_value, 0, static_cast<int>(_options.size()) - 1);
}

// Keeps the current index where it still fits: index 4 with 3 new options becomes 2. No change
// event is raised.
void Dropdown::SetOptions(std::vector<OptionData> options) {
  _options = std::move(options);
  OnAfterDeserialize();
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  _options.clear();
  _value = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) _options.push_back({t, nullptr});
  // The index is unchanged, but a list that was empty now has an option for the caption to show.
  RefreshShownValue();
}

void Dropdown::Set(int value, bool notify) {
  if (_options.empty() || value == _value) return;
  _value = std::clamp(value, 0, static_cast<int>(_options.size()) - 1);
  // The caption is updated before the event, so listeners find both the value and the text already
  // changed.
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(_value);
}

void Dropdown::RefreshShownValue() {
  Text* caption = _captionText.Get();
  if (!caption) return;
  // An empty dropdown has index 0 and no option there, so the bounds check is what leads to the
  // blank caption.
  if (_value >= 0 && _value < static_cast<int>(_options.size())) caption->SetText(_options[_value].text);
  else caption->SetText("");
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  Show();
}

// Returns null while the list is closed, because Hide empties the items.
Button* Dropdown::ListItem(int index) const {
  if (index < 0 || index >= static_cast<int>(_items.size())) return nullptr;
  return _items[index].Get();
}

void Dropdown::OnItemPicked(int index) {
  SetValue(index);
  // Runs whatever the value was, so picking the option already chosen still closes the list.
  Hide();
}

void Dropdown::Show() {
  if (_list || !IsActiveAndEnabled() || !IsInteractable()) return;
  auto* self = GetComponent<RectTransform>();
  if (!self) return;
  const float count = static_cast<float>(_options.size());
  const float contentHeight = count * _itemHeight;
  // Ten options of height 30 need 300; with a maximum of 150 the list is 150 high and scrolls.
  const float listHeight = std::min(contentHeight, _maxListHeight);

  // The list goes on top of the whole canvas (so later siblings cannot cover it), below the
  // control, as wide as it, clipped, and scrolls when it is long. A transparent blocker under it
  // closes it when the player taps anywhere else.
  Canvas* canvas = self->GetCanvas();
  // Without a canvas the list hangs under the dropdown itself, and the position is taken relative
  // to an empty rectangle.
  Transform* top = canvas ? canvas->GetTransform() : GetTransform();
  const Rect placed = self->CanvasRect();
  const Rect topRect = canvas ? canvas->PixelRect() : Rect{};

  // Created before the list so that it is the earlier sibling and lies under it.
  GameObject* blocker = GameObject::Create("Blocker", top);
  auto* blockerRect = blocker->AddComponent<RectTransform>();
  blockerRect->SetAnchorMin({0, 0});
  blockerRect->SetAnchorMax({1, 1});
  blockerRect->SetSizeDelta({0, 0});
  blocker->AddComponent<Image>()->SetColor(Color::Clear());
  // The handler holds a Ref, not a raw pointer, so a click after the dropdown is gone does
  // nothing.
  Ref<Dropdown> owner(this);
  blocker->AddComponent<Button>()->onClick.Subscribe([owner] {
    if (Dropdown* d = owner.Get()) d->Hide();
  });

  GameObject* list = nullptr;
  RectTransform* content = nullptr;
  Button* itemTemplate = nullptr;
  if (RectTransform* t = _template.Get()) {
    list = GameObject::Instantiate(t->GetGameObject(), top);
    list->SetActive(true);
    // The first button found in the copied template serves as the item, and its parent becomes the
    // scrolled content. A template without a button keeps its frame and gets plain items.
    if (auto* b = list->GetComponentInChildren<Button>(true)) {
      itemTemplate = b;
      content = b->GetTransform()->Parent()->GetGameObject()->GetComponent<RectTransform>();
    }
  }
  if (!list) {
    list = GameObject::Create("Dropdown List", top);
    list->AddComponent<RectTransform>();
    list->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.1f, 0.95f});
  }
  list->SetName("Dropdown List");
  auto* listRect = list->GetComponent<RectTransform>();
  listRect->SetAnchorMin({0, 0});
  listRect->SetAnchorMax({0, 0});
  // The top left corner is pinned to the bottom left of the control, so the list grows downwards.
  // A control at (100, 400) puts the list's top edge at 400.
  listRect->SetPivot({0, 1});
  listRect->SetAnchoredPosition({placed.x - topRect.x, placed.y - topRect.y});
  listRect->SetSizeDelta({placed.width, listHeight});
  if (!list->GetComponent<RectMask2D>()) list->AddComponent<RectMask2D>();
  if (!content) {
    GameObject* c = GameObject::Create("Content", list->GetTransform());
    content = c->AddComponent<RectTransform>();
  }
  // Anchored to the top and stretched in width, so that a zero offset shows the first option.
  content->SetAnchorMin({0, 1});
  content->SetAnchorMax({1, 1});
  content->SetPivot({0.5f, 1});
  content->SetAnchoredPosition({0, 0});
  content->SetSizeDelta({0, contentHeight});
  auto* scroll = list->GetComponent<ScrollRect>() ? list->GetComponent<ScrollRect>() : list->AddComponent<ScrollRect>();
  // Must happen before the scroll position is set at the end, which does nothing without content.
  // Value 5 of 11 options then gives 1 - 5/10 = 0.5.
  scroll->SetContent(content);

  _items.clear();
  Ref<Dropdown> me(this);
  for (int i = 0; i < static_cast<int>(_options.size()); ++i) {
    GameObject* item = nullptr;
    if (itemTemplate) {
      // Item 0 is the template button itself and the others are copied from it after it has been
      // filled in, so name, text and placement are set afresh for every item below.
      item = i == 0 ? itemTemplate->GetGameObject()
                    : GameObject::Instantiate(itemTemplate->GetGameObject(), content->GetTransform());
    } else {
      item = GameObject::Create("Item", content->GetTransform());
      item->AddComponent<RectTransform>();
      item->AddComponent<Image>()->SetColor({1, 1, 1, 0.08f});
      item->AddComponent<Button>();
      GameObject* label = GameObject::Create("Item Label", item->GetTransform());
      auto* lr = label->AddComponent<RectTransform>();
      lr->SetAnchorMin({0, 0});
      lr->SetAnchorMax({1, 1});
      lr->SetSizeDelta({-20, 0});
      auto* text = label->AddComponent<Text>();
      text->SetFontSize(_itemFontSize);
      text->SetAlignment(TextAlignment::Left);
      text->SetWordWrap(false);
    }
    item->SetName("Item " + std::to_string(i) + ": " + _options[i].text);
    auto* ir = item->GetComponent<RectTransform>();
    ir->SetAnchorMin({0, 1});
    ir->SetAnchorMax({1, 1});
    ir->SetPivot({0.5f, 1});
    // Rows are placed by hand from the top: with a height of 30, item 3 sits at -90.
    ir->SetAnchoredPosition({0, -_itemHeight * static_cast<float>(i)});
    ir->SetSizeDelta({0, _itemHeight});
    if (auto* text = item->GetComponentInChildren<Text>(true)) text->SetText(_options[i].text);
    auto* button = item->GetComponent<Button>();
    if (!button) button = item->AddComponent<Button>();
    button->onClick.Subscribe([me, i] {
      if (Dropdown* d = me.Get()) d->OnItemPicked(i);
    });
    _items.emplace_back(button);
  }
  // From here the dropdown counts as open, and another Show returns at once.
  _list = list;
  _blocker = blocker;
  // The picked option is in view.
  if (contentHeight > listHeight && count > 0)
    scroll->SetVerticalNormalizedPosition(1.0f - static_cast<float>(_value) / std::max(1.0f, count - 1));
}

void Dropdown::Hide() {
  // The objects are fetched first and the references cleared before anything is destroyed, so a
  // nested Hide finds nothing left to do.
  GameObject* list = _list.Get();
  GameObject* blocker = _blocker.Get();
  _list = Ref<GameObject>();
  _blocker = Ref<GameObject>();
  _items.clear();
  for (GameObject* go : {list, blocker}) {
    if (!go) continue;
    // Deactivated first, so the list and blocker stop showing without depending on when Destroy
    // takes effect.
    go->SetActive(false);
    Object::Destroy(go);
  }
}

GameObject* Dropdown::List() const { return _list.Get(); }

}  // namespace engine::ui
