#include "engine/ui/graphic.h"

#include "engine/core/errors.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

Canvas* Graphic::GetCanvas() const {
  Canvas* c = GetComponentInParent<Canvas>(true);
  return c ? c->RootCanvas() : nullptr;
}

void Text::SetCharArray(const char* chars, int charsLength, int start, int length) {
  if (!chars && length > 0) throw ArgumentError("SetCharArray: no characters");
  if (start < 0 || length < 0 || charsLength < 0 || start > charsLength - length)
    throw ArgumentError("SetCharArray: the range lies outside the array");
  _text.assign(chars ? chars + start : "", static_cast<std::size_t>(length));
}

}  // namespace engine::ui
