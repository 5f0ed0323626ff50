/*
 * Keeps one change subscription per assigned settings row while the panel is enabled, each with an
 * empty handler.
 */
#include "vehicle/input/accelerometer_settings_panel.h"

#include "engine/core/game_object.h"

namespace vehicle::input {

void AccelerometerSettingsPanel::CollectItems() {
  std::vector<ui::widgets::CustomizableSettingsItem*> items;
  GetComponentsInChildren(items, true);
  // Rows are told apart only by their order; with two found, the third reference becomes null.
  _deadZoneSettings = items.size() > 0 ? items[0] : nullptr;
  _maxAngleSettings = items.size() > 1 ? items[1] : nullptr;
  _lerpSpeedSettings = items.size() > 2 ? items[2] : nullptr;
}

void AccelerometerSettingsPanel::OnEnable() {
  _subs->clear();
  for (auto* item : {_deadZoneSettings.Get(), _maxAngleSettings.Get(), _lerpSpeedSettings.Get()})
    if (item) _subs->push_back(item->OnSettingsChanged.SubscribeScoped([](float) {}));
}

void AccelerometerSettingsPanel::OnDisable() { _subs->clear(); }

}  // namespace vehicle::input
