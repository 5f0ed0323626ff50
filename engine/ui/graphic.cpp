#include "engine/ui/graphic.h"

#include "engine/ui/canvas.h"

namespace engine::ui {

Canvas* Graphic::GetCanvas() const {
  Canvas* c = GetComponentInParent<Canvas>(true);
  return c ? c->RootCanvas() : nullptr;
}

}  // namespace engine::ui
