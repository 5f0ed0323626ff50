#pragma once
#include <string>
#include <string_view>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

// A one-line text field typed into from the keyboard while it has the focus (a tap gives it):
// typed characters are added, Backspace takes the last character away, Return ends the edit
// and Escape drops the focus.
class InputField : public Selectable, public IPointerClickHandler {
 public:
  InputField() = default;
  InputField(const InputField& other)
      : Selectable(other),
        _text(other._text),
        _textComponent(other._textComponent),
        _placeholder(other._placeholder),
        _characterLimit(other._characterLimit) {}
  ENGINE_CLONEABLE(InputField)

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  [[nodiscard]] const std::string& GetText() const { return _text; }
  void SetText(std::string_view text) { Set(text, true); }
  void SetTextWithoutNotify(std::string_view text) { Set(text, false); }
  // Most characters (code points) the field takes; 0 for no limit.
  [[nodiscard]] int CharacterLimit() const { return _characterLimit; }
  void SetCharacterLimit(int limit) { _characterLimit = limit < 0 ? 0 : limit; }
  [[nodiscard]] Text* TextComponent() const { return _textComponent.Get(); }
  void SetTextComponent(Text* text) {
    _textComponent = text;
    Refresh();
  }
  // Shown while the field is empty; may be none.
  [[nodiscard]] Text* Placeholder() const { return _placeholder.Get(); }
  void SetPlaceholder(Text* text) {
    _placeholder = text;
    Refresh();
  }

  [[nodiscard]] bool IsFocused() const { return _focused; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& eventData) override;
  ENGINE_REMAP_VISITED_FIELDS()

  template <class V>
  void VisitFields(V& v) {
    Selectable::VisitFields(v);
    v("_text", _text);
    v("_textComponent", _textComponent);
    v("_placeholder", _placeholder);
    v("_characterLimit", _characterLimit);
  }

 protected:
  void Start() override { Refresh(); }
  void Update() override;
  void OnDisable() override { _focused = false; }
  [[nodiscard]] bool WantsFrameCallbacks() const override { return true; }

 private:
  void Set(std::string_view text, bool notify);
  void Refresh();
  std::string _text;
  Ref<Text> _textComponent;
  Ref<Text> _placeholder;
  int _characterLimit = 0;
  bool _focused = false;
  std::string _scratch;
};

}  // namespace engine::ui

ENGINE_TYPE_NAME(engine::ui::InputField, "Engine.UI.InputField");
