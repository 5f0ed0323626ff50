/*
 * Edits a line of UTF-8 text from keyboard input while focused and mirrors it into a label and a
 * placeholder. Update builds a candidate string from the frame's input, and Set filters it, stores
 * it, refreshes the labels and then notifies listeners.
 */
#include "engine/ui/input_field.h"

#include "engine/input/input_system.h"

namespace engine::ui {

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx. In the two bytes C3 A9, only C3 starts a
// character, so CodePoints counts one.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

int CodePoints(std::string_view s) {
  int n = 0;
  for (char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

// Drops the last code point, not just its last byte.
void PopCodePoint(std::string& s) {
  while (!s.empty() && IsContinuation(s.back())) s.pop_back();
  if (!s.empty()) s.pop_back();
}
}  // namespace

// Copies whole code points and drops control characters without counting them: with limit 3,
// "a\nbcd" becomes "abc". Building in _scratch leaves _text intact for the comparison, and the
// swap keeps both buffers for reuse.
void InputField::Set(std::string_view text, bool notify) {
  _scratch.clear();
  int count = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 1;
    while (i + len < text.size() && IsContinuation(text[i + len])) ++len;
    const bool control = static_cast<unsigned char>(text[i]) < 0x20u || text[i] == 0x7F;
    if (!control) {
      if (_characterLimit > 0 && count >= _characterLimit) break;
      _scratch.append(text.substr(i, len));
      ++count;
    }
    i += len;
  }
  if (_scratch == _text) return;
  _text.swap(_scratch);
  Refresh();
  if (notify) onValueChanged.Invoke(_text);
}

void InputField::Refresh() {
  if (Text* t = _textComponent.Get()) t->SetText(_text);
  if (Text* p = _placeholder.Get()) p->GetGameObject()->SetActive(_text.empty());
}

void InputField::ActivateInputField() {
  if (IsActiveAndEnabled() && IsInteractable()) _focused = true;
}

void InputField::DeactivateInputField() { _focused = false; }

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
  if (!_focused) return;
  if (!IsInteractable()) {
    _focused = false;
    return;
  }
  using input::Input;
  using input::KeyCode;
  const std::string& typed = Input::InputString();
  bool changed = false;
  std::string next = _text;
  if (!typed.empty()) {
    next += typed;
    changed = true;
  }
  if (Input::GetKeyDown(KeyCode::Backspace) && !next.empty()) {
    PopCodePoint(next);
    changed = true;
  }
  // A full field still accepts a shorter string, so Backspace works at the limit.
  if (changed && (_characterLimit == 0 || CodePoints(_text) < _characterLimit || next.size() < _text.size()))
    SetText(next);
  if (Input::GetKeyDown(KeyCode::Return)) {
    // Focus goes before the event, so a listener may activate the field again. Typed text was
    // applied above and is part of what listeners receive.
    _focused = false;
    onEndEdit.Invoke(_text);
  } else if (Input::GetKeyDown(KeyCode::Escape)) {
    _focused = false;
  }
}

}  // namespace engine::ui
