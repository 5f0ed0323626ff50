/*
 * Tracks the pointer ids that are down and one flag for the keys, and derives the pressed state
 * from both. Each handler changes its share first and then calls Apply, which pushes the combined
 * result to the button.
 */
#include "vehicle/input/touch_control_button.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/vehiclekit/vehicle_input.h"

namespace vehicle::input {

void TouchControlButton::OnPointerDown(engine::ui::PointerEventData& data) {
  if (std::find(_pointers.begin(), _pointers.end(), data.pointerId) == _pointers.end())
    _pointers.push_back(data.pointerId);
  Apply();
}

void TouchControlButton::OnPointerUp(engine::ui::PointerEventData& data) {
  std::erase(_pointers, data.pointerId);
  Apply();
}

void TouchControlButton::SetHeldByKeys(bool held) {
  // KeyboardVehicleControls calls this every frame, so an unchanged state returns before the
  // component lookup in Apply.
  if (held == _heldByKeys) return;
  _heldByKeys = held;
  Apply();
}

void TouchControlButton::OnDisable() {
  _pointers.clear();
  _heldByKeys = false;
  Apply();
}

void TouchControlButton::Apply() {
  if (auto* button = GetGameObject()->GetComponent<engine::vehiclekit::MobileInputButton>())
    button->SetPressed(IsHeld());
}

}  // namespace vehicle::input
