#pragma once
#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/component.h"
#include "engine/core/type_name.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace ui::screens {

// Draws a slider's value as the share of a filled image, however the value was set.
class SliderFill final : public engine::Component {
 public:
  ENGINE_CLONEABLE(SliderFill)
  ENGINE_REMAP_VISITED_FIELDS()
  template <class V>
  void VisitFields(V& v) {
    v("slider", slider);
    v("fillImage", fillImage);
  }
  engine::Ref<engine::ui::Slider> slider;
  engine::Ref<engine::ui::Image> fillImage;

 protected:
  void Update() override;
};

}  // namespace ui::screens

ENGINE_TYPE_NAME(ui::screens::SliderFill, "UI.Screens.SliderFill");
