/*
 * Names the interface's component classes to the one shared type registry in a single chained
 * call, so that content can refer to them by type.
 */
#include "engine/ui/types.h"

#include "engine/serialization/type_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_sequence.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

void RegisterUiTypes() {
  // A component class added to the interface has to join this list before content can name it.
  serialization::TypeRegistry::Instance()
      .RegisterAll<Canvas, CanvasScaler, CanvasGroup, EventSystem, Image, Text, RectTransform, Button, Slider,
                   RectMask2D, LayoutElement, HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup,
                   ContentSizeFitter, ScrollRect, Dropdown, InputField, UiSequence>();
}

}  // namespace engine::ui
