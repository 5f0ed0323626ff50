#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"
#include "engine/haptics/haptics.h"
#include "engine/tasks/task.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace vehicle::input {

// The gas-and-brake pad of the slider schemes: a vertical lever whose upper part gives throttle
// in steps and stays where it was left, whose lower part brakes while touched; a swipe on the
// right half of the screen moves the same lever.
class GasBrakeController final : public engine::Component,
                                 public engine::ui::IPointerDownHandler,
                                 public engine::ui::IDragHandler,
                                 public engine::ui::IPointerUpHandler {
 public:
  GasBrakeController() = default;
  GasBrakeController(const GasBrakeController& other);
  ENGINE_CLONEABLE(GasBrakeController)
  template <class V>
  void VisitFields(V& v) {
    v("gasImage", gasImage);
    v("brakeImage", brakeImage);
    v("_rectTransform", _rectTransform);
    v("_gasArrowImageList", _gasArrowImageList);
    v("_brakeArrowImageList", _brakeArrowImageList);
    v("gasThreshold", gasThreshold);
    v("brakeThreshold", brakeThreshold);
    v("brakeHapticPlayInterval", brakeHapticPlayInterval);
  }
  void RemapReferences(const engine::ObjectMap& map) override;

  void OnPointerDown(engine::ui::PointerEventData& data) override;
  void OnDrag(engine::ui::PointerEventData& data) override;
  void OnPointerUp(engine::ui::PointerEventData& data) override;

  // The throttle of a lever position: 0.25, 0.5, 0.75 or 1 (the top edge lights a fifth arrow
  // but gives no more than full throttle). Lights the arrows.
  float StepGas(float position);
  // Puts the lever at a position (0 bottom ... 1 top) as a press there would, without
  // remembering the throttle under the brake (keys, swipes).
  void MoveLever(float position);
  // Refills both arrow lists from the children named "GasArrows" and "BrakeArrows".
  void CollectArrowImages();

  engine::Ref<engine::ui::Image> gasImage;
  engine::Ref<engine::ui::Image> brakeImage;
  engine::Ref<engine::ui::RectTransform> _rectTransform;
  std::vector<engine::Ref<engine::ui::Image>> _gasArrowImageList;
  std::vector<engine::Ref<engine::ui::Image>> _brakeArrowImageList;
  float gasThreshold = 0.3f;
  float brakeThreshold = 0.2f;
  float gasInput = 0;
  float brakeInput = 0;
  engine::haptics::HapticPreset gasHapticPreset = engine::haptics::HapticPreset::LightImpact;
  engine::haptics::HapticPreset brakeHapticPreset = engine::haptics::HapticPreset::Failure;
  float brakeHapticPlayInterval = 0.5f;
  engine::Vector2 pressPosition{0};
  engine::Vector2 lastSwipePosition{0};
  bool isPressed = false;
  bool isSwiping = false;
  float gasBeforeBrake = 0;
  float lastBrakeHapticTime = 0;
  float leverPosition = 0.25f;
  [[nodiscard]] int LitGasArrows() const { return _litGasArrows; }

 protected:
  void Update() override;

 private:
  void SetGas(float g);
  void SetBrake(float b);
  void PlayBrakeHaptic();
  void LightGasArrows(int n);
  void ShowBrakeArrows(float b);
  void ReleaseBrake();
  // The three zones; `remember` keeps the throttle to return to after the brake.
  void ApplyLever(bool remember);
  float PadHeight() const;

  int _litGasArrows = 0;
  int _swipeFingerId = -1;
};

// The swerve steering slider: appears under the finger, follows it sideways, eases back to the
// centre when let go, and turns a steering-wheel handle image.
class SwerveSlider final : public engine::Component,
                           public engine::ui::IPointerDownHandler,
                           public engine::ui::IDragHandler,
                           public engine::ui::IPointerUpHandler {
 public:
  SwerveSlider() = default;
  SwerveSlider(const SwerveSlider& other);
  ENGINE_CLONEABLE(SwerveSlider)
  template <class V>
  void VisitFields(V& v) {
    v("handle", handle);
    v("rotatingHandle", rotatingHandle);
    v("sliderArea", sliderArea);
    v("rotatingHandleImage", rotatingHandleImage);
    v("interpolationCurve", interpolationCurve);
    v("lerpSpeed", lerpSpeed);
  }
  ENGINE_REMAP_VISITED_FIELDS()

  void OnPointerDown(engine::ui::PointerEventData& data) override;
  void OnDrag(engine::ui::PointerEventData& data) override;
  void OnPointerUp(engine::ui::PointerEventData& data) override;

  // The steering value, 0 while the track is hidden.
  [[nodiscard]] float GetValue() const;
  void SetAreaWidth(float width);
  void ComputeLimits();
  // Keys hold the knob at a share of its travel (-1 ... 1); none lets go.
  void SetHeldByKeys(std::optional<float> share);

  engine::Ref<engine::ui::RectTransform> handle;
  engine::Ref<engine::ui::RectTransform> rotatingHandle;
  engine::Ref<engine::ui::RectTransform> sliderArea;
  engine::Ref<engine::ui::Image> rotatingHandleImage;
  std::shared_ptr<const engine::ui::Sprite> rotatingHandleSpriteDefault;
  std::shared_ptr<const engine::ui::Sprite> rotatingHandleSpriteColored;
  engine::AnimationCurve interpolationCurve;  // empty: linear
  float lerpSpeed = 15;
  float minX = 0, maxX = 0;
  float targetX = 0;
  bool isHeld = false;
  float value = 0;
  float angle = 0;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Press(std::optional<engine::Vector2> screenPoint);
  void Release();
  engine::Task<> HideWhenCentred();
  float Ease(float t) const;
  bool _heldByKeys = false;
};

// Turns the device's roll into a steering value in -1 ... 1.
class GyroCarController final : public engine::Component {
 public:
  GyroCarController();
  GyroCarController(const GyroCarController& other) = default;
  ENGINE_CLONEABLE(GyroCarController)
  template <class V>
  void VisitFields(V& v) {
    v("maxTurnAngle", maxTurnAngle);
    v("interpolationCurve", interpolationCurve);
    v("interpolationSpeed", interpolationSpeed);
    v("sensitivity", sensitivity);
    v("deadZone", deadZone);
  }

  void Calibrate();
  // The steering the device's attitude asks for now (before easing).
  [[nodiscard]] float Reading() const;
  // A roll in degrees (clockwise, a right turn, positive) that stands in for the device (keys in
  // a window); none: the device.
  void SetEmulatedRoll(std::optional<float> degrees) { _emulatedRoll = degrees; }

  float maxTurnAngle = 15;
  engine::AnimationCurve interpolationCurve;
  float interpolationSpeed = 15;
  float sensitivity = 5;
  float deadZone = 0.05f;
  engine::Quaternion referenceRotation{1, 0, 0, 0};
  float steeringValue = 0;
  bool isCalibrated = false;
  static inline float CameraRotationSpeed = 0.5f;  // nothing reads it

 protected:
  void Start() override;
  void Update() override;

 private:
  [[nodiscard]] float ReadingForRoll(float zDegrees) const;
  std::optional<float> _emulatedRoll;
};

}  // namespace vehicle::input

ENGINE_TYPE_NAME(vehicle::input::GasBrakeController, "Vehicle.Input.GasBrakeController");
ENGINE_TYPE_NAME(vehicle::input::SwerveSlider, "Vehicle.Input.SwerveSlider");
ENGINE_TYPE_NAME(vehicle::input::GyroCarController, "Vehicle.Input.GyroCarController");
