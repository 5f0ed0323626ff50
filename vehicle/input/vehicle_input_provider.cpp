/*
 * Turns the chosen control scheme into visible controls and driving input. ApplyControllerType
 * shows, hides and places the widgets, while the input getters read the scheme again on each call
 * and pick the matching widget or fall back to the kit. Both sides hold their own scheme lists,
 * which must agree. KeyboardVehicleControls feeds key presses into the same widgets, so the
 * getters need no keyboard case.
 */
#include "vehicle/input/vehicle_input_provider.h"

#include <initializer_list>

#include "core/records/vehicle_control_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "foundation/injection/service_locator.h"
#include "foundation/localdata/storage.h"
#include "services/audio/haptic_feedback_service.h"
#include "vehicle/input/touch_control_button.h"

namespace vehicle::input {

namespace {
using CT = ControllerType;
bool In(CT c, std::initializer_list<CT> set) {
  for (CT t : set)
    if (t == c) return true;
  return false;
}
// The kit's buttons are plain pointers or references depending on the kit's version.
template <class T>
T* Raw(T* p) {
  return p;
}
template <class T>
T* Raw(const engine::Ref<T>& r) {
  return r.Get();
}
template <class T>
void SetActive(T* component, bool active) {
  // Switches the whole object, so components beside the given one go with it: a TouchControlButton
  // there gets OnDisable and drops its held pointers. An unassigned control is skipped.
  if (component && component->GetGameObject()) component->GetGameObject()->SetActive(active);
}
engine::ui::RectTransform* RectOf(engine::Component* c) {
  return c ? c->GetGameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
}
void CopyLayout(engine::Component* target, const engine::ui::RectTransform* source, bool size) {
  engine::ui::RectTransform* rect = RectOf(target);
  if (!rect || !source) return;
  // Anchors are copied along with the position because an anchored position is measured from them;
  // the same offset under other anchors would land elsewhere. The pivot stays the target's own.
  rect->SetAnchorMin(source->AnchorMin());
  rect->SetAnchorMax(source->AnchorMax());
  rect->SetAnchoredPosition(source->AnchoredPosition());
  if (size) rect->SetSizeDelta(source->SizeDelta());
}
}  // namespace

// Keeps the record's address and copies no values, so a scheme changed in the record shows on the
// next read. The record must stay at that address while this object lives.
SavedVehicleControlSettings::SavedVehicleControlSettings()
    : _record(&foundation::localdata::Storage::GetData<core::records::VehicleControlData>()) {}
ControllerType SavedVehicleControlSettings::CurrentController() const { return _record->currentController; }
float SavedVehicleControlSettings::AutoGasInput() const { return _record->autoGasInput; }
float SavedVehicleControlSettings::GyroscopeSensitivity() const { return _record->gyroscopeSensitivity; }
float SavedVehicleControlSettings::AccelerometerDeadZone() const { return _record->accelerometerDeadZone; }

IVehicleControlSettings& MobileVehicleInputProviderForPrototype::GetControlData() {
  // Created on first need, so settings given through SetControlData beforehand are used instead.
  // Passing null there brings the saved record back on the next call.
  if (!controlData) controlData = std::make_shared<SavedVehicleControlSettings>();
  return *controlData;
}

float MobileVehicleInputProviderForPrototype::SwerveWidth() const {
  const SwerveSlider* swerve = steeringSwerveSlider.Get();
  return swerve && swerve->sliderArea ? swerve->sliderArea->GetRect().width : 0.0f;
}

void MobileVehicleInputProviderForPrototype::ResetControlData() {
  // Changes the record in place. Getters reading the saved record follow at once, but the widgets
  // keep their arrangement until ApplyControllerType runs.
  foundation::localdata::Storage::GetData<core::records::VehicleControlData>().ResetToDefault();
}

void MobileVehicleInputProviderForPrototype::Start() {
  MobileVehicleInputProvider::Start();
  SetActive(_gasAndBrakeSlider.Get(), false);
  ApplyControllerType();
}

// Must run again after a scheme change, since here only Start calls it. A scheme missing from the
// steering, brake or throttle lists leaves those buttons as they were, so a new ControllerType has
// to be added to each part and to the getters.
void MobileVehicleInputProviderForPrototype::ApplyControllerType() {
  // 1. Steering controls.
  SetActive(steeringSwerveSlider.Get(), false);
  CT c = GetControlData().CurrentController();
  if (In(c, {CT::ManualArrows, CT::AutoGasArrows, CT::AutoGasArrows2, CT::SliderArrows, CT::AutoGasArrows3})) {
    steeringInputType = engine::vehiclekit::SteeringInputType::Buttons;
    SetActive(Raw(steerLeftButton), true);
    SetActive(Raw(steerRightButton), true);
  } else if (In(c, {CT::AutoGasGyro2, CT::ManualGyro2, CT::SliderGyro})) {
    steeringInputType = engine::vehiclekit::SteeringInputType::Accelerometer;
    SetActive(Raw(steerLeftButton), false);
    SetActive(Raw(steerRightButton), false);
  } else if (In(c, {CT::ManualSwerve, CT::AutoGasSwerve})) {
    // steeringInputType is left alone here: GetSteeringInput returns the slider's value before it
    // reaches the kit.
    SetActive(steeringSwerveSlider.Get(), true);
    SetActive(Raw(steerLeftButton), false);
    SetActive(Raw(steerRightButton), false);
  }
  // 2. Brake controls.
  c = GetControlData().CurrentController();
  if (In(c, {CT::ManualArrows, CT::AutoGasArrows, CT::ManualSwerve, CT::AutoGasSwerve, CT::AutoGasArrows3})) {
    // The inherited brakeButton follows whichever of the two brake buttons is shown, so it has to
    // change together with their visibility.
    brakeButton = _normalBrakeButton.Get();
    SetActive(_normalBrakeButton.Get(), true);
    SetActive(_fullScreenBrakeButton.Get(), false);
  } else if (In(c, {CT::AutoGasArrows2, CT::AutoGasGyro2, CT::ManualGyro2})) {
    brakeButton = _fullScreenBrakeButton.Get();
    SetActive(_normalBrakeButton.Get(), false);
    SetActive(_fullScreenBrakeButton.Get(), true);
  } else if (In(c, {CT::SliderArrows, CT::SliderGyro})) {
    // brakeButton keeps its earlier value, which does no harm as GetBrakeInput reads the pad in
    // these two schemes and never gets to the kit.
    SetActive(_normalBrakeButton.Get(), false);
    SetActive(_fullScreenBrakeButton.Get(), false);
  }
  // 3. Throttle controls.
  c = GetControlData().CurrentController();
  if (In(c, {CT::AutoGasArrows, CT::AutoGasArrows2, CT::AutoGasGyro2, CT::SliderArrows, CT::SliderGyro,
             CT::AutoGasSwerve, CT::AutoGasArrows3}))
    SetActive(Raw(throttleButton), false);
  else if (In(c, {CT::ManualArrows, CT::ManualGyro2, CT::ManualSwerve})) SetActive(Raw(throttleButton), true);
  SetActive(_gasAndBrakeSlider.Get(), In(c, {CT::SliderArrows, CT::SliderGyro}));
  // 4. Steer-button layout.
  c = GetControlData().CurrentController();
  // Both arrows start from the left-bottom pair. ManualArrows keeps both, AutoGasArrows3 moves
  // just the right one to the right bottom, and AutoGasArrows2 moves both to the mid positions.
  // Hidden buttons are placed too.
  const engine::ui::RectTransform* left = _leftButtonPositionLeftBottom.Get();
  const engine::ui::RectTransform* right = _rightButtonPositionLeftBottom.Get();
  if (In(c, {CT::AutoGasArrows2, CT::AutoGasGyro2})) {
    left = _leftButtonPositionLeftMid.Get();
    right = _rightButtonPositionRightMid.Get();
  } else if (c == CT::AutoGasArrows3) {
    right = _rightButtonPositionRightBottom.Get();
  }
  CopyLayout(Raw(steerLeftButton), left, true);
  CopyLayout(Raw(steerRightButton), right, true);
  // 5. Brake-button layout.
  c = GetControlData().CurrentController();
  // The final false keeps the button's own size, unlike the steer buttons, which take the size of
  // their marker as well.
  CopyLayout(
      _normalBrakeButton.Get(),
      In(c, {CT::AutoGasArrows, CT::AutoGasSwerve}) ? _brakeButtonPositionRight.Get() : _brakeButtonPositionLeft.Get(),
      false);
}

float MobileVehicleInputProviderForPrototype::GetThrottleInput() {
  const CT c = GetControlData().CurrentController();
  // Reads both brake buttons directly, so pressing either one suspends the automatic gas.
  const bool braking = (_normalBrakeButton && _normalBrakeButton->IsPressed()) ||
                       (_fullScreenBrakeButton && _fullScreenBrakeButton->IsPressed());
  // With AutoGasArrows and an auto gas of 1.0 this gives 1.0 until a brake button is pressed; then
  // the call falls through to the kit's throttle.
  if (In(c, {CT::AutoGasArrows, CT::AutoGasArrows2, CT::AutoGasGyro2, CT::AutoGasSwerve, CT::AutoGasArrows3}) &&
      !braking)
    return GetControlData().AutoGasInput();
  // The pad's gas is cut off below zero: -0.3 gives 0, 0.4 stays 0.4.
  if (In(c, {CT::SliderArrows, CT::SliderGyro}))
    return _gasAndBrakeSlider ? std::max(_gasAndBrakeSlider->gasInput, 0.0f) : 0.0f;
  return MobileVehicleInputProvider::GetThrottleInput();
}

float MobileVehicleInputProviderForPrototype::GetBrakeInput() {
  const CT c = GetControlData().CurrentController();
  // The brake is returned as a positive amount whichever sign the pad uses: -0.4 gives 0.4, and
  // 1.3 is capped to 1. Returning here also means the pad schemes never buzz.
  if (In(c, {CT::SliderArrows, CT::SliderGyro})) {
    const float b = _gasAndBrakeSlider ? _gasAndBrakeSlider->brakeInput : 0.0f;
    return b < 0 ? -b : std::min(b, 1.0f);
  }
  const float brake = MobileVehicleInputProvider::GetBrakeInput();
  if (brake > 0) {
    const float now = engine::Time::GetTime();
    // Limits the buzz while the brake is held: with an interval of 0.5, a buzz at 10.0 blocks one
    // at 10.3 and allows the next from 10.5. The time is stored even when no haptic service
    // resolves, so the lookup is limited too.
    if (now - *lastBrakeButtonHapticTime >= brakeButtonHapticInterval) {
      std::shared_ptr<services::audio::IHapticFeedbackService> haptics;
      if (foundation::injection::ServiceLocator::TryResolve(haptics)) haptics->PlayPreset(brakeButtonHapticPreset);
      *lastBrakeButtonHapticTime = now;
    }
  }
  return brake;
}

float MobileVehicleInputProviderForPrototype::GetSteeringInput() {
  const CT c = GetControlData().CurrentController();
  // The multiplier applies to the swerve slider alone and the product is not clamped here: a value
  // of 0.5 with a multiplier of 1.5 steers 0.75.
  if (In(c, {CT::ManualSwerve, CT::AutoGasSwerve}))
    return steeringSwerveSlider ? steeringSwerveSlider->GetValue() * swerveSteerMultiplier : 0.0f;
  if (In(c, {CT::ManualGyro2, CT::AutoGasGyro2, CT::SliderGyro}))
    return gyroCarController ? gyroCarController->steeringValue : 0.0f;
  return MobileVehicleInputProvider::GetSteeringInput();
}

// --- Keyboard ----------------------------------------------------------------------------------

void KeyboardVehicleControls::Update() {
  MobileVehicleInputProviderForPrototype* p = provider.Get();
  if (!p) return;
  using engine::input::Input;
  using engine::input::KeyCode;
  const bool left = Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A);
  const bool right = Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D);
  const bool up = Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W);
  const bool down = Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S);
  // Buttons that the scheme hides ignore the press (a hidden button is never pressed). An
  // on-screen button adds the keys to its fingers, so a finger's press stands while no key is held.
  auto press = [](engine::vehiclekit::MobileInputButton* button, bool held) {
    if (!button) return;
    // Without a TouchControlButton the key state is written straight to the button every frame, so
    // a finger's press would not survive there.
    if (auto* touch = button->GetGameObject()->GetComponent<TouchControlButton>()) touch->SetHeldByKeys(held);
    else button->SetPressed(held);
  };
  press(p->steerLeftButton.Get(), left);
  press(p->steerRightButton.Get(), right);
  press(p->throttleButton.Get(), up);
  press(p->_normalBrakeButton.Get(), down);
  press(p->_fullScreenBrakeButton.Get(), down);
  // Opposite keys cancel to 0. With 30 degrees of emulated tilt the roll is -30, 0 or 30, and
  // sending the 0 too is what levels it again after release.
  const float steer = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
  // Keys stand in for the tilt only where the device cannot tilt.
  if (p->gyroCarController && !Input::SupportsGyroscope())
    p->gyroCarController->SetEmulatedRoll(steer * emulatedTiltDegrees);
  if (SwerveSlider* swerve = p->steeringSwerveSlider.Get(); swerve && swerve->GetGameObject()->ActiveInHierarchy()) {
    // The release is sent once, on the first frame without steering after a key held the slider.
    // Sending it every frame would keep calling into a slider that a finger may be dragging.
    if (steer != 0) {
      swerve->SetHeldByKeys(steer);
      _swerveHeld = true;
    } else if (_swerveHeld) {
      swerve->SetHeldByKeys(std::nullopt);
      _swerveHeld = false;
    }
  }
  if (GasBrakeController* pad = p->_gasAndBrakeSlider.Get(); pad && pad->GetGameObject()->ActiveInHierarchy()) {
    if (down) {
      // Saves the lever only on the first braking frame; -1 means nothing is saved. From 0.6 the
      // lever goes to 0, later frames keep the saved 0.6 although the lever now reads 0, and
      // letting go returns it to 0.6.
      if (_leverBeforeBrake < 0) _leverBeforeBrake = pad->leverPosition;
      pad->MoveLever(0);
    } else if (_leverBeforeBrake >= 0) {
      pad->MoveLever(_leverBeforeBrake);
      _leverBeforeBrake = -1;
    }
    // Comes last, so gas wins when both keys are held. The earlier position is not saved for this
    // key, so releasing it moves nothing back here.
    if (up) pad->MoveLever(1);
  }
}

}  // namespace vehicle::input
