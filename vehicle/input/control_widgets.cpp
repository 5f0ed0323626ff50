/*
 * Turns touch, drag, key and gyroscope input into gas, brake and steering values. The pad maps one
 * lever position to gas, neutral or brake, whether it came from a press on the pad or from a swipe
 * begun on the right half of the screen. The slider turns finger or key input into a target
 * offset, which its update then chases with the handle, the value and the rotating handle's angle.
 * The gyroscope reader sets a reference at start, then eases towards the roll measured against it.
 */
#include "vehicle/input/control_widgets.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/tasks/awaiters.h"
#include "foundation/injection/service_locator.h"
#include "foundation/utilities/component_extensions.h"
#include "services/audio/haptic_feedback_service.h"

namespace vehicle::input {

namespace {
// Stays silent when no haptic service can be resolved, so the controls work without one.
void PlayPreset(engine::haptics::HapticPreset preset) {
  std::shared_ptr<services::audio::IHapticFeedbackService> haptics;
  if (foundation::injection::ServiceLocator::TryResolve(haptics)) haptics->PlayPreset(preset);
}
void SetAlpha(engine::ui::Image* image, float alpha) {
  if (!image) return;
  engine::Color c = image->GetColor();
  c.a = alpha;
  image->SetColor(c);
}
engine::AnimationCurve EaseInOut() {
  return engine::AnimationCurve({engine::Keyframe{0, 0, 0, 0}, engine::Keyframe{1, 1, 0, 0}});
}
}  // namespace

// --- Gas-and-brake pad -------------------------------------------------------------------------

GasBrakeController::GasBrakeController(const GasBrakeController& other)
    : engine::Component(other),
      gasImage(other.gasImage),
      brakeImage(other.brakeImage),
      _rectTransform(other._rectTransform),
      _gasArrowImageList(other._gasArrowImageList),
      _brakeArrowImageList(other._brakeArrowImageList),
      gasThreshold(other.gasThreshold),
      brakeThreshold(other.brakeThreshold),
      gasHapticPreset(other.gasHapticPreset),
      brakeHapticPreset(other.brakeHapticPreset),
      brakeHapticPlayInterval(other.brakeHapticPlayInterval) {}

// Covers the same five reference fields that the copy constructor copies; a reference added there
// needs a line here too.
void GasBrakeController::RemapReferences(const engine::ObjectMap& map) {
  map.Remap(gasImage);
  map.Remap(brakeImage);
  map.Remap(_rectTransform);
  for (auto& i : _gasArrowImageList) map.Remap(i);
  for (auto& i : _brakeArrowImageList) map.Remap(i);
}

// The order found here decides which arrows light first, as LightGasArrows counts from the end of
// the list. A missing group leaves its list empty.
void GasBrakeController::CollectArrowImages() {
  _gasArrowImageList.clear();
  _brakeArrowImageList.clear();
  auto collect = [this](const char* name, std::vector<engine::Ref<engine::ui::Image>>& out) {
    engine::Transform* root = foundation::utilities::FindDeepChild(GetTransform(), name);
    if (!root) return;
    std::vector<engine::ui::Image*> images;
    root->GetGameObject()->GetComponentsInChildren<engine::ui::Image>(images, true);
    for (auto* image : images)
      if (image->GetTransform() != root) out.emplace_back(image);
  };
  collect("GasArrows", _gasArrowImageList);
  collect("BrakeArrows", _brakeArrowImageList);
}

// Zero stands for no usable height; callers check for it before they divide or move the lever.
float GasBrakeController::PadHeight() const {
  const engine::ui::RectTransform* rect = _rectTransform.Get();
  return rect ? rect->GetRect().height : 0.0f;
}

// Cuts the gas zone into steps of a quarter. Halfway between the threshold and 1, remapped is 5,
// the level is 2 + 1 = 3 and the gas is 0.75. At the threshold itself the gas is already 0.25.
float GasBrakeController::StepGas(float position) {
  position = engine::Mathf::Clamp(position, gasThreshold, 1.0f);
  // A threshold of 1 would make the divisor zero, so that case counts as the top of the zone.
  const float remapped = gasThreshold < 1 ? (position - gasThreshold) / (1 - gasThreshold) * 10.0f : 10.0f;
  const int level = static_cast<int>(remapped / 2.5f) + 1;
  LightGasArrows(level);
  // The fifth step at the very top is shown, but full throttle is 1.
  return std::min(static_cast<float>(level) * 0.25f, 1.0f);
}

void GasBrakeController::SetGas(float g) {
  if (gasImage) gasImage->SetFillAmount(g);
  // Must compare before gasInput is overwritten; a lever moving within one step then gives no new
  // pulse.
  if (!engine::Mathf::Approximately(g, gasInput)) PlayPreset(gasHapticPreset);
  gasInput = g;
}

void GasBrakeController::SetBrake(float b) {
  if (brakeImage) brakeImage->SetFillAmount(b);
  brakeInput = b;
  if (b > 0) PlayBrakeHaptic();
}

// Update calls this in each unpaused frame while the brake is on; the interval thins those calls
// to separate pulses.
void GasBrakeController::PlayBrakeHaptic() {
  const float now = engine::Time::GetTime();
  if (now - lastBrakeHapticTime < brakeHapticPlayInterval) return;
  PlayPreset(brakeHapticPreset);
  lastBrakeHapticTime = now;
}

// Lights the last n images, fading towards the end of the list. With 5 images and n = 3, indices
// 2, 3 and 4 get 0.225, 0.15 and 0.075, and the first two stay at 0.03.
void GasBrakeController::LightGasArrows(int n) {
  _litGasArrows = n;
  const int count = static_cast<int>(_gasArrowImageList.size());
  for (int i = 0; i < count; ++i)
    SetAlpha(_gasArrowImageList[static_cast<std::size_t>(i)].Get(), count - i - 1 < n ? (count - i) * 0.075f : 0.03f);
}

void GasBrakeController::ShowBrakeArrows(float b) {
  const float alpha = engine::Mathf::Approximately(b, 0) ? 0.03f : 0.3f;
  for (auto& image : _brakeArrowImageList) SetAlpha(image.Get(), alpha);
}

void GasBrakeController::ApplyLever(bool remember) {
  const float position = leverPosition;
  if (position > brakeThreshold && position < gasThreshold) {
    SetGas(0);
    SetBrake(0);
    LightGasArrows(0);
    gasBeforeBrake = 0;
  } else if (position >= gasThreshold) {
    SetGas(StepGas(position));
    SetBrake(0);
    gasBeforeBrake = 0;
  } else {
    // Has to run before SetGas(0) clears gasInput. Further drags inside the brake zone find
    // gasInput at 0 and so keep the value saved first.
    if (remember && gasInput > 0) gasBeforeBrake = gasInput;
    SetGas(0);
    SetBrake(1);
  }
  // The brake branch leaves the gas arrows alone, so they are put out here.
  if (gasInput == 0) LightGasArrows(0);
  ShowBrakeArrows(brakeInput);
}

// A swipe gives no gas back after braking: nothing is remembered, and a value saved by an earlier
// drag is dropped.
void GasBrakeController::MoveLever(float position) {
  leverPosition = engine::Mathf::Clamp01(position);
  ApplyLever(false);
  gasBeforeBrake = 0;
}

void GasBrakeController::OnPointerDown(engine::ui::PointerEventData& data) {
  pressPosition = data.position;
  isPressed = engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(_rectTransform.Get(), data.position)
                  .has_value();
  // A press is handled as a drag at once, so a tap sets the lever without any movement.
  if (isPressed) OnDrag(data);
}

void GasBrakeController::OnDrag(engine::ui::PointerEventData& data) {
  if (!isPressed) return;
  const auto local =
      engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(_rectTransform.Get(), data.position);
  const float height = PadHeight();
  if (!local || height <= 0) return;
  // Height above the rectangle's y as a share of the pad: local y 50 in a pad of 200 starting at
  // -100 gives 150 / 200 = 0.75.
  leverPosition = engine::Mathf::Clamp01((local->y - _rectTransform->GetRect().y) / height);
  ApplyLever(true);
}

void GasBrakeController::ReleaseBrake() {
  if (brakeImage) brakeImage->SetFillAmount(0);
  brakeInput = 0;
  ShowBrakeArrows(0);
}

// Letting go clears the brake but leaves the gas as it is, so the throttle holds between touches.
// After a drag from gas into brake the saved gas returns: 0.75 relights 3 arrows.
void GasBrakeController::OnPointerUp(engine::ui::PointerEventData& data) {
  (void)data;
  isPressed = false;
  ReleaseBrake();
  if (gasBeforeBrake > 0) {
    SetGas(gasBeforeBrake);
    LightGasArrows(static_cast<int>(gasBeforeBrake * 4));
  }
}

void GasBrakeController::Update() {
  if (engine::Time::DeltaTime() == 0) return;
  if (!isPressed) {
    const auto& touches = engine::input::Input::Touches();
    // The swipe follows its own finger from its first touch to its own release; other fingers
    // (the steering thumb) neither move nor end it.
    if (_swipeFingerId < 0) {
      for (const auto& t : touches) {
        if (t.phase != engine::input::TouchPhase::Began ||
            t.position.x <= static_cast<float>(engine::Screen::Width() / 2))
          continue;
        pressPosition = lastSwipePosition = t.position;
        isSwiping = true;
        _swipeFingerId = t.fingerId;
        break;
      }
    }
    const engine::input::Touch* own = nullptr;
    for (const auto& t : touches)
      if (t.fingerId == _swipeFingerId) own = &t;
    // A touch that is gone from the list ends the swipe too, even if no end phase was seen.
    if (isSwiping &&
        (!own || own->phase == engine::input::TouchPhase::Ended || own->phase == engine::input::TouchPhase::Canceled)) {
      isSwiping = false;
      _swipeFingerId = -1;
      ReleaseBrake();
    }
    if (isSwiping && own) {
      const float height = PadHeight();
      // The finger travels in screen pixels, the pad's height is in canvas pixels.
      const float dy =
          (own->position.y - lastSwipePosition.y) / engine::ui::RectTransformUtility::ScaleOf(_rectTransform.Get());
      lastSwipePosition = own->position;
      // Moves the lever relative to where it was: from 0.5 on a pad of 200, a travel of 20 gives
      // (20 + 100) / 200 = 0.6.
      if (height > 0) MoveLever((dy + leverPosition * height) / height);
    }
  }
  if (brakeInput > 0) PlayBrakeHaptic();
}

// --- Swerve slider -----------------------------------------------------------------------------

SwerveSlider::SwerveSlider(const SwerveSlider& other)
    : engine::Component(other),
      handle(other.handle),
      rotatingHandle(other.rotatingHandle),
      sliderArea(other.sliderArea),
      rotatingHandleImage(other.rotatingHandleImage),
      rotatingHandleSpriteDefault(other.rotatingHandleSpriteDefault),
      rotatingHandleSpriteColored(other.rotatingHandleSpriteColored),
      interpolationCurve(other.interpolationCurve),
      lerpSpeed(other.lerpSpeed) {}

// Without curve keys the easing is linear.
float SwerveSlider::Ease(float t) const {
  return engine::Mathf::Clamp01(interpolationCurve.Length() > 0 ? interpolationCurve.Evaluate(t) : t);
}

// Keeps the whole knob inside the track: a track of 300 and a knob of 60 give limits of -120 and
// 120.
void SwerveSlider::ComputeLimits() {
  const float track = sliderArea ? sliderArea->GetRect().width : 0.0f;
  const float knob = handle ? handle->GetRect().width : 0.0f;
  maxX = track * 0.5f - knob * 0.5f;
  minX = -maxX;
}

void SwerveSlider::Start() {
  ComputeLimits();
  if (sliderArea) sliderArea->GetGameObject()->SetActive(false);
}

void SwerveSlider::SetAreaWidth(float width) {
  if (sliderArea) sliderArea->SetSizeWithCurrentAnchors(0, width);
  ComputeLimits();
}

// A hidden slider reads as exactly 0, even when value has not quite reached it.
float SwerveSlider::GetValue() const {
  if (!sliderArea || !sliderArea->GetGameObject()->ActiveInHierarchy()) return 0.0f;
  return value;
}

// Without a point, as for keys, the area opens where it last stood. The value is not reset, so
// steering eases on from its present reading.
void SwerveSlider::Press(std::optional<engine::Vector2> screenPoint) {
  if (rotatingHandleImage && rotatingHandleSpriteColored) rotatingHandleImage->SetSprite(rotatingHandleSpriteColored);
  isHeld = true;
  if (!sliderArea) return;
  sliderArea->GetGameObject()->SetActive(true);
  if (screenPoint) {
    auto* parent = sliderArea->GetTransform()->Parent();
    auto* parentRect = parent ? parent->GetGameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (auto local = engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(parentRect, *screenPoint))
      sliderArea->SetAnchoredPosition(*local);
  }
  if (handle) handle->SetAnchoredPosition(engine::Vector2(0));
  targetX = 0;
}

void SwerveSlider::Release() {
  if (rotatingHandleImage && rotatingHandleSpriteDefault) rotatingHandleImage->SetSprite(rotatingHandleSpriteDefault);
  // Cleared before the wait begins, because HideWhenCentred checks it before hiding the area.
  isHeld = false;
  HideWhenCentred().Forget();
}

void SwerveSlider::OnPointerDown(engine::ui::PointerEventData& data) {
  if (data.pointerId < 0) return;  // the mouse
  Press(data.position);
}

void SwerveSlider::OnDrag(engine::ui::PointerEventData& data) {
  if (!isHeld || !sliderArea) return;
  if (auto local =
          engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(sliderArea.Get(), data.position))
    targetX = engine::Mathf::Clamp(local->x, minX, maxX);
}

void SwerveSlider::OnPointerUp(engine::ui::PointerEventData& data) {
  if (data.pointerId < 0) return;
  Release();
}

// A share of 0.5 with maxX at 120 sets the target to 60. Press runs only on the first call of a
// hold, as it would recentre the handle each time.
void SwerveSlider::SetHeldByKeys(std::optional<float> share) {
  if (share) {
    if (!isHeld) Press(std::nullopt);
    _heldByKeys = true;
    targetX = engine::Mathf::Clamp(*share, -1.0f, 1.0f) * maxX;
  } else if (_heldByKeys) {
    // An empty share ends only a hold that keys have taken part in; a plain finger hold goes on.
    _heldByKeys = false;
    Release();
  }
}

// Waits for Update to bring the value back to the centre. A new press during the wait keeps the
// area visible, and destroying the component cancels the wait.
engine::Task<> SwerveSlider::HideWhenCentred() {
  auto token = GetCancellationTokenOnDestroy();
  while (std::fabs(value) > 0.01f) co_await engine::NextFrame(token);
  if (!isHeld && sliderArea) sliderArea->GetGameObject()->SetActive(false);
}

void SwerveSlider::Update() {
  const float dt = engine::Time::DeltaTime();
  // After release the target itself drifts back to 0, and the handle and value follow it.
  if (!isHeld) targetX += (0 - targetX) * engine::Mathf::Clamp01(dt * lerpSpeed);
  const float a = Ease(dt * lerpSpeed);
  if (handle) {
    engine::Vector2 p = handle->AnchoredPosition();
    p.x = engine::Mathf::Clamp(p.x + a * (targetX - p.x), minX, maxX);
    handle->SetAnchoredPosition(p);
  }
  // With no usable track the share is 0, which avoids a division by zero.
  const float share = maxX > 0 ? engine::Mathf::Clamp(targetX / maxX, -1.0f, 1.0f) : 0.0f;
  value += a * (share - value);
  const float t = (value + 1) * 0.5f;
  // Values of -1, 0 and 1 aim at 90, 0 and -90 degrees. The angle eases towards an already eased
  // value, so it trails the steering slightly.
  angle += a * ((90 - 180 * engine::Mathf::Clamp01(t)) - angle);
  if (rotatingHandle) rotatingHandle->GetTransform()->SetLocalRotation(engine::Quat::Euler(0, 0, angle));
}

// --- Gyroscope reader --------------------------------------------------------------------------

GyroCarController::GyroCarController() : interpolationCurve(EaseInOut()) {}

void GyroCarController::Start() {
  engine::input::Input::Gyro().SetEnabled(true);
  Calibrate();
}

// The reference is a fixed orientation, not the device's present one, so calling this again does
// not recentre the steering. Its components are rearranged just as Reading rearranges the
// attitude, which keeps the two comparable.
void GyroCarController::Calibrate() {
  engine::Quaternion q = engine::Quat::Euler(90, 0, 0);
  referenceRotation = engine::Quaternion(-q.w, q.x, q.y, -q.z);
  isCalibrated = true;
}

// Takes degrees from 0 to 360 and wraps the upper half: 350 becomes -10, which with sensitivity 1
// and a maximum of 40 gives a reading of 0.25.
float GyroCarController::ReadingForRoll(float z) const {
  if (z > 180) z -= 360;
  const float m = engine::Mathf::Clamp(maxTurnAngle != 0 ? sensitivity * z / maxTurnAngle : 0.0f, -1.0f, 1.0f);
  // The dead zone is compared with the scaled share, not with degrees. Past its edge the reading
  // starts at that share rather than growing from 0.
  return std::fabs(m) < deadZone ? 0.0f : -m;
}

// An emulated roll replaces the sensor: 20 is passed on as 340, wrapped to -20, and comes out
// positive for a positive sensitivity and maximum angle.
float GyroCarController::Reading() const {
  // A clockwise roll is a negative turn about the device's z.
  if (_emulatedRoll) return ReadingForRoll(-*_emulatedRoll < 0 ? 360 - *_emulatedRoll : -*_emulatedRoll);
  const engine::Quaternion a = engine::input::Input::Gyro().Attitude();
  const engine::Quaternion device(-a.w, a.x, a.y, -a.z);
  const engine::Quaternion q = engine::Quat::Inverse(referenceRotation) * device;
  return ReadingForRoll(engine::Quat::EulerAngles(q).z);
}

void GyroCarController::Update() {
  if (!isCalibrated) return;
  // The clamp keeps a long frame from overshooting the reading.
  const float a = engine::Mathf::Clamp01(interpolationCurve.Evaluate(interpolationSpeed * engine::Time::DeltaTime()));
  steeringValue += (Reading() - steeringValue) * a;
}

}  // namespace vehicle::input
