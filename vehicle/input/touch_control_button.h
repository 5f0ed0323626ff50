#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_name.h"
#include "engine/ui/event_system.h"

namespace vehicle::input {

// Presses the kit's button on the same object while a finger (or the mouse as a touch) that
// went down on it is held, or a key stands in for it. Each pointer counts by its own id, so a
// second finger lifting elsewhere does not let go; a finger that slides off keeps the press
// until it lifts, as the pointer's release goes to the object it pressed.
class TouchControlButton final : public engine::Component,
                                 public engine::ui::IPointerDownHandler,
                                 public engine::ui::IPointerUpHandler {
 public:
  TouchControlButton() = default;
  // A copy starts released.
  TouchControlButton(const TouchControlButton& other) : engine::Component(other) {}
  ENGINE_CLONEABLE(TouchControlButton)
  template <class V>
  void VisitFields(V&) {}

  void OnPointerDown(engine::ui::PointerEventData& data) override;
  void OnPointerUp(engine::ui::PointerEventData& data) override;
  // The keyboard's share of the press (a window).
  void SetHeldByKeys(bool held);
  [[nodiscard]] bool IsHeld() const { return _heldByKeys || !_pointers.empty(); }

 protected:
  // A button the scheme hides lets go: its release would never reach it.
  void OnDisable() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  void Apply();
  std::vector<int> _pointers;
  bool _heldByKeys = false;
};

}  // namespace vehicle::input

ENGINE_TYPE_NAME(vehicle::input::TouchControlButton, "Vehicle.Input.TouchControlButton");
