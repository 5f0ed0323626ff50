#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

// Drags its content inside a clipped viewport (the dropdown's long lists).
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  ENGINE_CLONEABLE(ScrollRect)

  [[nodiscard]] RectTransform* Content() const { return _content.Get(); }
  void SetContent(RectTransform* content) { _content = content; }
  // The clipped area; the scroll view's own rectangle when not set.
  [[nodiscard]] RectTransform* Viewport() const;
  void SetViewport(RectTransform* viewport) { _viewport = viewport; }
  [[nodiscard]] bool Horizontal() const { return _horizontal; }
  void SetHorizontal(bool value) { _horizontal = value; }
  [[nodiscard]] bool Vertical() const { return _vertical; }
  void SetVertical(bool value) { _vertical = value; }

  // 1 shows the top of the content, 0 its bottom (0 … 1, as far as the content reaches).
  [[nodiscard]] float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  [[nodiscard]] float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  ENGINE_REMAP_VISITED_FIELDS()

  template <class V>
  void VisitFields(V& v) {
    v("_content", _content);
    v("_viewport", _viewport);
    v("_horizontal", _horizontal);
    v("_vertical", _vertical);
  }

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  // How far the content can move along an axis (0 when it fits).
  [[nodiscard]] float Range(int axis) const;
  void MoveBy(Vector2 canvasDelta);
  Ref<RectTransform> _content;
  Ref<RectTransform> _viewport;
  bool _horizontal = false;
  bool _vertical = true;
};

// A control that shows one of its options and, pressed, lists them all to pick from. Setting
// a value that differs from the current one raises onValueChanged; values are kept inside the
// options (nothing changes while there are none).
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<const Sprite> image;
    template <class V>
    void VisitFields(V& v) {
      v("text", text);
    }
  };

  Dropdown() = default;
  // A copy starts without listeners and without an open list.
  Dropdown(const Dropdown& other)
      : Selectable(other),
        _options(other._options),
        _value(other._value),
        _captionText(other._captionText),
        _template(other._template),
        _itemHeight(other._itemHeight),
        _maxListHeight(other._maxListHeight),
        _itemFontSize(other._itemFontSize) {}
  ENGINE_CLONEABLE(Dropdown)

  Event<int> onValueChanged;

  [[nodiscard]] const std::vector<OptionData>& Options() const { return _options; }
  void SetOptions(std::vector<OptionData> options);
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);

  [[nodiscard]] int Value() const { return _value; }
  void SetValue(int value) { Set(value, true); }
  void SetValueWithoutNotify(int value) { Set(value, false); }
  // Shows the current option's text in the caption.
  void RefreshShownValue();

  // The label that shows the current option; may be none.
  [[nodiscard]] Text* CaptionText() const { return _captionText.Get(); }
  void SetCaptionText(Text* text) { _captionText = text; }
  // An inactive child laid out as the list: its first button is the item, cloned per option,
  // with a text below it for the option. Without one the list is built plainly.
  [[nodiscard]] RectTransform* Template() const { return _template.Get(); }
  void SetTemplate(RectTransform* t) { _template = t; }
  [[nodiscard]] float ItemHeight() const { return _itemHeight; }
  void SetItemHeight(float h) { _itemHeight = h; }

  [[nodiscard]] bool IsExpanded() const { return bool(_list); }
  // Opens the list (when interactable and not open already).
  void Show();
  // Closes it at once.
  void Hide();
  // The open list (laid on top of the canvas), or none.
  [[nodiscard]] GameObject* List() const;
  // The open list's item for an option index, or none.
  [[nodiscard]] Button* ListItem(int index) const;

  void OnPointerClick(PointerEventData& eventData) override;
  void RemapReferences(const ObjectMap& map) override {
    map.Remap(_captionText);
    map.Remap(_template);
  }

  template <class V>
  void VisitFields(V& v) {
    Selectable::VisitFields(v);
    v("_options", _options);
    v("_value", _value);
    v("_captionText", _captionText);
    v("_template", _template);
    v("_itemHeight", _itemHeight);
    v("_maxListHeight", _maxListHeight);
    v("_itemFontSize", _itemFontSize);
  }
  void OnAfterDeserialize();

 protected:
  void Start() override { RefreshShownValue(); }
  void OnDisable() override { Hide(); }
  void OnDestroyed() override { Hide(); }
  [[nodiscard]] bool WantsFrameCallbacks() const override { return true; }

 private:
  void Set(int value, bool notify);
  void OnItemPicked(int index);
  std::vector<OptionData> _options;
  int _value = 0;
  Ref<Text> _captionText;
  Ref<RectTransform> _template;
  float _itemHeight = 40.0f;
  float _maxListHeight = 300.0f;
  float _itemFontSize = 28.0f;
  Ref<GameObject> _list;
  Ref<GameObject> _blocker;
  std::vector<Ref<Button>> _items;
};

}  // namespace engine::ui

ENGINE_TYPE_NAME(engine::ui::ScrollRect, "Engine.UI.ScrollRect");
ENGINE_TYPE_NAME(engine::ui::Dropdown, "Engine.UI.Dropdown");
