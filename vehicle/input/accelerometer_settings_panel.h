#pragma once
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/not_copied.h"
#include "engine/core/type_name.h"
#include "ui/widgets/settings_widgets.h"

namespace vehicle::input {

// Three settings rows for tilt tuning (dead zone, maximum angle, lerp speed). Changing a row
// changes nothing in driving: its handlers are placeholders.
class AccelerometerSettingsPanel final : public engine::Component {
 public:
  ENGINE_CLONEABLE(AccelerometerSettingsPanel)
  template <class V>
  void VisitFields(V& v) {
    v("_deadZoneSettings", _deadZoneSettings);
    v("_maxAngleSettings", _maxAngleSettings);
    v("_lerpSpeedSettings", _lerpSpeedSettings);
  }
  ENGINE_REMAP_VISITED_FIELDS()
  // Takes the three rows from the children in order (an authoring step).
  void CollectItems();

  engine::Ref<ui::widgets::CustomizableSettingsItem> _deadZoneSettings;
  engine::Ref<ui::widgets::CustomizableSettingsItem> _maxAngleSettings;
  engine::Ref<ui::widgets::CustomizableSettingsItem> _lerpSpeedSettings;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  engine::NotCopied<std::vector<engine::Subscription>> _subs;
};

}  // namespace vehicle::input

ENGINE_TYPE_NAME(vehicle::input::AccelerometerSettingsPanel, "Vehicle.Input.AccelerometerSettingsPanel");
