#include "engine/ui/types.h"

#include "engine/serialization/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

void RegisterUiTypes() {
  serialization::TypeRegistry::Instance().RegisterAll<
      Canvas,
      CanvasScaler,
      CanvasGroup,
      EventSystem,
      Image,
      Text,
      RectTransform,
      Button,
      Slider>();
}

}  // namespace engine::ui
