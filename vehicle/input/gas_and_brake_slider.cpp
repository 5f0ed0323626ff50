/*
 * Springs the slider's value back to zero on the sides set to wind back and sets the group's alpha
 * from whether the handle is held. Press and release reach the alpha through OnChange, while
 * Update polls the same held flag.
 */
#include "vehicle/input/gas_and_brake_slider.h"

#include "engine/core/time.h"

namespace vehicle::input {

void SliderHandlerCheck::OnPointerDown(engine::ui::PointerEventData& data) {
  (void)data;
  // Must be set before OnChange goes out, as the subscriber reads IsHeld() to pick the alpha.
  isHeld = true;
  OnChange.Invoke();
}

void SliderHandlerCheck::OnPointerUp(engine::ui::PointerEventData& data) {
  (void)data;
  isHeld = false;
  OnChange.Invoke();
}

void GasAndBrakeSlider::SetAlpha(float alpha) {
  if (_canvasGroup) _canvasGroup->SetAlpha(alpha);
}

void GasAndBrakeSlider::Start() {
  if (!_sliderHandlerCheck) return;
  _changeSub = _sliderHandlerCheck->OnChange.SubscribeScoped([this] {
    SetAlpha(_sliderHandlerCheck && _sliderHandlerCheck->IsHeld() ? _unFadedAlphaValue : _fadedAlphaValue);
  });
}

void GasAndBrakeSlider::OnEnable() {
  if (_slider) _slider->SetValue(0);
  SetAlpha(_fadedAlphaValue);
}

void GasAndBrakeSlider::OnDisable() {
  if (_slider) _slider->SetValue(0);
}

void GasAndBrakeSlider::Update() {
  if (!_slider || (_sliderHandlerCheck && _sliderHandlerCheck->IsHeld())) return;
  const float value = _slider->Value();
  if (value == 0) return;
  if (!((windBackPositive && value > 0) || (windBackNegative && value < 0))) return;
  // MoveTowards stops at the target, so the value cannot swing past zero.
  _slider->SetValue(engine::Mathf::MoveTowards(value, 0, _smoothSpeed * engine::Time::DeltaTime()));
}

}  // namespace vehicle::input
