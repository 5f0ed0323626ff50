/*
 * Declares a handle watcher and the slider component that listens to it. The watcher turns pointer
 * events into a held flag and a change event; the slider component subscribes to that event once
 * it starts and reads the flag again in its update. All its references may be unset: the value
 * then reads 0 and the steps that need them are skipped.
 */
#pragma once
#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/type_name.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"

namespace vehicle::input {

// Tells whether the slider's handle is held; on the handle's object.
class SliderHandlerCheck final : public engine::Component,
                                 public engine::ui::IPointerDownHandler,
                                 public engine::ui::IPointerUpHandler {
 public:
  SliderHandlerCheck() = default;
  // Copies only the component base, so a clone starts out not held and without the source's
  // subscribers.
  SliderHandlerCheck(const SliderHandlerCheck& other) : engine::Component(other) {}
  ENGINE_CLONEABLE(SliderHandlerCheck)
  template <class V>
  void VisitFields(V& v) {
    (void)v;
  }
  [[nodiscard]] bool IsHeld() const { return isHeld; }
  void OnPointerDown(engine::ui::PointerEventData& data) override;
  void OnPointerUp(engine::ui::PointerEventData& data) override;

  bool isHeld = false;
  engine::Event<> OnChange;

 protected:
  // The state changes only in pointer events, so there is nothing to do per frame.
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }
};

// The older slider-based gas and brake (nothing in the current schemes reads it): a negative
// (brake) value springs back when let go, a positive (gas) value stays.
class GasAndBrakeSlider final : public engine::Component {
 public:
  ENGINE_CLONEABLE(GasAndBrakeSlider)
  template <class V>
  void VisitFields(V& v) {
    v("_canvasGroup", _canvasGroup);
    v("_slider", _slider);
    v("_sliderHandlerCheck", _sliderHandlerCheck);
    v("_smoothSpeed", _smoothSpeed);
    v("_fadedAlphaValue", _fadedAlphaValue);
    v("_unFadedAlphaValue", _unFadedAlphaValue);
    v("windBackPositive", windBackPositive);
    v("windBackNegative", windBackNegative);
  }
  ENGINE_REMAP_VISITED_FIELDS()
  [[nodiscard]] float GetValue() const { return _slider ? _slider->Value() : 0.0f; }

  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  engine::Ref<engine::ui::Slider> _slider;
  engine::Ref<SliderHandlerCheck> _sliderHandlerCheck;
  // Slider units per second: at 10, a full brake of -1 is back at 0 after a tenth of a second.
  float _smoothSpeed = 10;
  float _fadedAlphaValue = 0.3f;
  float _unFadedAlphaValue = 0.3f;
  bool windBackPositive = false;
  bool windBackNegative = true;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void SetAlpha(float alpha);
  // Holds the handler added in Start, which captures this, so it must not outlive the component.
  engine::Subscription _changeSub;
};

}  // namespace vehicle::input

ENGINE_TYPE_NAME(vehicle::input::SliderHandlerCheck, "Vehicle.Input.SliderHandlerCheck");
ENGINE_TYPE_NAME(vehicle::input::GasAndBrakeSlider, "Vehicle.Input.GasAndBrakeSlider");
