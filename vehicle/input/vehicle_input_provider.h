#pragma once
#include <memory>

#include "engine/assets/object_ref_json.h"
#include "engine/core/remap_fields.h"
#include "engine/core/not_copied.h"
#include "engine/core/type_name.h"
#include "engine/haptics/haptics.h"
#include "engine/ui/rect_transform.h"
#include "engine/vehiclekit/vehicle_input.h"
#include "vehicle/input/control_widgets.h"
#include "vehicle/inputtypes/controller_type.h"

namespace core::records {
class VehicleControlData;
}

namespace vehicle::input {

using inputtypes::ControllerType;

// The player's control settings the provider reads (the saved control record).
class IVehicleControlSettings {
 public:
  virtual ~IVehicleControlSettings() = default;
  [[nodiscard]] virtual ControllerType CurrentController() const = 0;
  [[nodiscard]] virtual float AutoGasInput() const = 0;
  [[nodiscard]] virtual float GyroscopeSensitivity() const = 0;
  [[nodiscard]] virtual float AccelerometerDeadZone() const = 0;
};

// Settings held by value, with the first-run values of the record.
class LocalVehicleControlSettings final : public IVehicleControlSettings {
 public:
  ControllerType currentController = ControllerType::ManualArrows;
  float autoGasInput = 1.0f;
  float gyroscopeSensitivity = 3.7f;
  float accelerometerDeadZone = 0.1f;
  [[nodiscard]] ControllerType CurrentController() const override { return currentController; }
  [[nodiscard]] float AutoGasInput() const override { return autoGasInput; }
  [[nodiscard]] float GyroscopeSensitivity() const override { return gyroscopeSensitivity; }
  [[nodiscard]] float AccelerometerDeadZone() const override { return accelerometerDeadZone; }
};

// The saved control record, shared with everyone who changes it (the pause screen, tutorials).
class SavedVehicleControlSettings final : public IVehicleControlSettings {
 public:
  // The record through the storage, loaded on first use.
  SavedVehicleControlSettings();
  [[nodiscard]] ControllerType CurrentController() const override;
  [[nodiscard]] float AutoGasInput() const override;
  [[nodiscard]] float GyroscopeSensitivity() const override;
  [[nodiscard]] float AccelerometerDeadZone() const override;

 private:
  const core::records::VehicleControlData* _record;
};

// The game's control schemes over the kit's mobile input provider: which on-screen controls
// show for the chosen scheme, where they sit, and which widget each input comes from.
class MobileVehicleInputProviderForPrototype final : public engine::vehiclekit::MobileVehicleInputProvider {
 public:
  ENGINE_CLONEABLE(MobileVehicleInputProviderForPrototype)
  template <class V>
  void VisitFields(V& v) {
    MobileVehicleInputProvider::VisitFields(v);
    v("_normalBrakeButton", _normalBrakeButton);
    v("_fullScreenBrakeButton", _fullScreenBrakeButton);
    v("_rightButtonPositionLeftBottom", _rightButtonPositionLeftBottom);
    v("_rightButtonPositionRightMid", _rightButtonPositionRightMid);
    v("_leftButtonPositionLeftBottom", _leftButtonPositionLeftBottom);
    v("_leftButtonPositionLeftMid", _leftButtonPositionLeftMid);
    v("_brakeButtonPositionLeft", _brakeButtonPositionLeft);
    v("_brakeButtonPositionRight", _brakeButtonPositionRight);
    v("_rightButtonPositionRightBottom", _rightButtonPositionRightBottom);
    v("_gasAndBrakeSlider", _gasAndBrakeSlider);
    v("steeringSwerveSlider", steeringSwerveSlider);
    v("gyroCarController", gyroCarController);
    v("swerveSteerMultiplier", swerveSteerMultiplier);
  }
  ENGINE_REMAP_VISITED_FIELDS(MobileVehicleInputProvider)

  // Shows and arranges the on-screen controls for the current scheme.
  void ApplyControllerType();
  // The control settings: the saved record unless others were given.
  [[nodiscard]] IVehicleControlSettings& GetControlData();
  // Puts the saved record back to its defaults (no caller in the game).
  static void ResetControlData();
  void SetControlData(std::shared_ptr<IVehicleControlSettings> data) { controlData = std::move(data); }

  float GetThrottleInput() override;
  float GetBrakeInput() override;
  float GetSteeringInput() override;
  float GetAccelerometerSensitivity() override { return GetControlData().GyroscopeSensitivity(); }
  float GetAccelerometerDeadZone() override { return GetControlData().AccelerometerDeadZone(); }

  // Tuning hooks for the developer tools.
  [[nodiscard]] float SwerveLerpSpeed() const { return steeringSwerveSlider ? steeringSwerveSlider->lerpSpeed : 0.0f; }
  void SetSwerveLerpSpeed(float v) {
    if (steeringSwerveSlider) steeringSwerveSlider->lerpSpeed = v;
  }
  [[nodiscard]] float SwerveWidth() const;
  void SetSwerveWidth(float width) {
    if (steeringSwerveSlider) steeringSwerveSlider->SetAreaWidth(width);
  }
  [[nodiscard]] float GyroSensitivity() const { return gyroCarController ? gyroCarController->sensitivity : 0.0f; }
  void SetGyroSensitivity(float v) {
    if (gyroCarController) gyroCarController->sensitivity = v;
  }
  [[nodiscard]] float GyroInterpolationSpeed() const {
    return gyroCarController ? gyroCarController->interpolationSpeed : 0.0f;
  }
  void SetGyroInterpolationSpeed(float v) {
    if (gyroCarController) gyroCarController->interpolationSpeed = v;
  }
  [[nodiscard]] float GyroMaxTurnAngle() const { return gyroCarController ? gyroCarController->maxTurnAngle : 0.0f; }
  void SetGyroMaxTurnAngle(float v) {
    if (gyroCarController) gyroCarController->maxTurnAngle = v;
  }
  [[nodiscard]] float GyroDeadZone() const { return gyroCarController ? gyroCarController->deadZone : 0.0f; }
  void SetGyroDeadZone(float v) {
    if (gyroCarController) gyroCarController->deadZone = v;
  }
  [[nodiscard]] float GyroSteering() const { return gyroCarController ? gyroCarController->steeringValue : 0.0f; }

  engine::haptics::HapticPreset brakeButtonHapticPreset = engine::haptics::HapticPreset::Failure;
  float brakeButtonHapticInterval = 0.5f;
  engine::NotCopied<float> lastBrakeButtonHapticTime;  // game time of the last brake buzz
  engine::Ref<engine::vehiclekit::MobileInputButton> _normalBrakeButton;
  engine::Ref<engine::vehiclekit::MobileInputButton> _fullScreenBrakeButton;
  engine::Ref<engine::ui::RectTransform> _rightButtonPositionLeftBottom;
  engine::Ref<engine::ui::RectTransform> _rightButtonPositionRightMid;
  engine::Ref<engine::ui::RectTransform> _leftButtonPositionLeftBottom;
  engine::Ref<engine::ui::RectTransform> _leftButtonPositionLeftMid;
  engine::Ref<engine::ui::RectTransform> _brakeButtonPositionLeft;
  engine::Ref<engine::ui::RectTransform> _brakeButtonPositionRight;
  engine::Ref<engine::ui::RectTransform> _rightButtonPositionRightBottom;
  engine::Ref<GasBrakeController> _gasAndBrakeSlider;
  engine::Ref<SwerveSlider> steeringSwerveSlider;
  engine::Ref<GyroCarController> gyroCarController;
  float swerveSteerMultiplier = 1;

 protected:
  void Start() override;

 private:
  std::shared_ptr<IVehicleControlSettings> controlData;
};

// The keyboard as a source of the on-screen controls, for a window: the arrows (or WASD) press
// the arrow, throttle and brake buttons, move the pad's lever and the swerve slider, and stand
// in for the device's tilt in the tilt schemes.
class KeyboardVehicleControls final : public engine::Component {
 public:
  KeyboardVehicleControls() = default;
  KeyboardVehicleControls(const KeyboardVehicleControls& other) : engine::Component(other), provider(other.provider) {}
  ENGINE_CLONEABLE(KeyboardVehicleControls)
  template <class V>
  void VisitFields(V& v) {
    v("provider", provider);
  }
  ENGINE_REMAP_VISITED_FIELDS()

  engine::Ref<MobileVehicleInputProviderForPrototype> provider;
  float emulatedTiltDegrees = 30;  // past full steering for the default tuning

 protected:
  void Update() override;

 private:
  float _leverBeforeBrake = -1;
  bool _swerveHeld = false;
};

}  // namespace vehicle::input

ENGINE_TYPE_NAME(vehicle::input::MobileVehicleInputProviderForPrototype,
                 "Vehicle.Input.MobileVehicleInputProviderForPrototype");
ENGINE_TYPE_NAME(vehicle::input::KeyboardVehicleControls, "Vehicle.Input.KeyboardVehicleControls");
