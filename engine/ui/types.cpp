#include "engine/ui/types.h"

#include "engine/serialization/type_registry.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_sequence.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {
template <class T>
void Once() {
  auto& registry = serialization::TypeRegistry::Instance();
  if (!registry.FindOf<T>()) registry.Register<T>();
}
}  // namespace

void RegisterUiTypes() {
  Once<RectMask2D>();
  Once<LayoutElement>();
  Once<HorizontalLayoutGroup>();
  Once<VerticalLayoutGroup>();
  Once<GridLayoutGroup>();
  Once<ContentSizeFitter>();
  Once<ScrollRect>();
  Once<Dropdown>();
  Once<InputField>();
  Once<UiSequence>();
}

}  // namespace engine::ui
