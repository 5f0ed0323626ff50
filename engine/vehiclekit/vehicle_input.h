#pragma once
#include <vector>

#include "engine/assets/object_ref_json.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/type_name.h"

namespace engine::vehiclekit {

// A scene component that supplies driving input (touch controls, keys, tests). Every enabled
// provider is registered; a car whose input is set automatically reads all of them each frame.
class VehicleInputProvider : public Component {
 public:
  ~VehicleInputProvider() override;
  [[nodiscard]] virtual float GetThrottleInput() { return 0; }
  [[nodiscard]] virtual float GetBrakeInput() { return 0; }
  [[nodiscard]] virtual float GetSteeringInput() { return 0; }  // -1 left ... 1 right
  [[nodiscard]] virtual float GetHandbrakeInput() { return 0; }
  // True in the frame the player asked for the next camera angle.
  [[nodiscard]] virtual bool GetChangeCameraInput() { return false; }
  [[nodiscard]] virtual Vector2 GetCameraRotationInput() { return Vector2(0); }
  // True while the player holds the control that turns the camera by hand.
  [[nodiscard]] virtual bool GetCameraRotationModifier() { return false; }

  // The current world's registered (enabled) providers, in the order they were enabled.
  [[nodiscard]] static const std::vector<VehicleInputProvider*>& Providers();
  // True once per press: a provider's change-camera input, or a press of an on-screen camera
  // button (PressChangeCamera), which counts once, however many frames later it is asked.
  [[nodiscard]] static bool AnyChangeCameraInput();
  static void PressChangeCamera();
  [[nodiscard]] static bool AnyCameraRotationModifier();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// An on-screen button of the mobile controls. Active while its object is active and it is
// enabled; the interface reports presses with SetPressed.
class MobileInputButton : public Component {
 public:
  ENGINE_CLONEABLE(MobileInputButton)
  MobileInputButton() = default;
  // A copy starts released.
  MobileInputButton(const MobileInputButton& other) : Component(other) {}
  [[nodiscard]] bool IsActive() const { return IsActiveAndEnabled(); }
  [[nodiscard]] bool IsPressed() const { return _pressed && IsActive(); }
  void SetPressed(bool pressed) { _pressed = pressed; }
  // The button's own value: 1 while pressed, else 0.
  [[nodiscard]] float Value() const { return IsPressed() ? 1.0f : 0.0f; }

 protected:
  [[nodiscard]] bool WantsFrameCallbacks() const override { return false; }

 private:
  bool _pressed = false;
};

enum class SteeringInputType { Buttons, Accelerometer };

// The mobile input provider: steer-left, steer-right, throttle and brake buttons and a steering
// mode (buttons or device tilt). The game derives its own control schemes from it.
class MobileVehicleInputProvider : public VehicleInputProvider {
 public:
  ENGINE_CLONEABLE(MobileVehicleInputProvider)
  Ref<MobileInputButton> steerLeftButton;
  Ref<MobileInputButton> steerRightButton;
  Ref<MobileInputButton> throttleButton;
  Ref<MobileInputButton> brakeButton;  // the active brake button; the game swaps it
  SteeringInputType steeringInputType = SteeringInputType::Buttons;

  // Content form: the buttons are objects of the same file.
  template <class V>
  void VisitFields(V& v) {
    v("steerLeftButton", steerLeftButton);
    v("steerRightButton", steerRightButton);
    v("throttleButton", throttleButton);
    v("brakeButton", brakeButton);
    v("steeringInputType", steeringInputType);
  }
  void RemapReferences(const ObjectMap& map) override {
    map.Remap(steerLeftButton);
    map.Remap(steerRightButton);
    map.Remap(throttleButton);
    map.Remap(brakeButton);
  }

  float GetThrottleInput() override;
  float GetBrakeInput() override;
  float GetSteeringInput() override;
  // Tilt steering: a sideways tilt (x of the gravity reading, in g) times the sensitivity,
  // nothing inside the dead zone.
  [[nodiscard]] virtual float GetAccelerometerSensitivity() { return 2.0f; }
  [[nodiscard]] virtual float GetAccelerometerDeadZone() { return 0.05f; }
  // The device's gravity reading, fed by the input system.
  void SetAccelerometer(const Vector3& g) { _accelerometer = g; }
  [[nodiscard]] const Vector3& Accelerometer() const { return _accelerometer; }

 private:
  static float ButtonValue(const Ref<MobileInputButton>& b) { return b ? b->Value() : 0.0f; }
  Vector3 _accelerometer{0, -1, 0};
};

// The driving input of one car. Drivers (player controls, computer drivers, tutorials, tests)
// write it; the car only reads it. With automatic input on, it takes the registered providers'
// input every frame; off, it keeps what code wrote.
class VehicleInputHandler {
 public:
  [[nodiscard]] float Throttle() const { return _throttle; }
  void SetThrottle(float v) { _throttle = Mathf::Clamp01(v); }
  [[nodiscard]] float Brake() const { return _brake; }
  void SetBrake(float v) { _brake = Mathf::Clamp01(v); }
  [[nodiscard]] float Steering() const { return _steering; }
  void SetSteering(float v) { _steering = Mathf::Clamp(v, -1.0f, 1.0f); }
  [[nodiscard]] float Handbrake() const { return _handbrake; }
  void SetHandbrake(float v) { _handbrake = Mathf::Clamp01(v); }
  // Throttle minus brake. Setting it: v > 0 is throttle v and no brake, else brake -v.
  [[nodiscard]] float VerticalInput() const { return _throttle - _brake; }
  void SetVerticalInput(float v);

  [[nodiscard]] bool AutoSetInput() const { return _autoSetInput; }
  void SetAutoSetInput(bool on) { _autoSetInput = on; }
  // This frame's camera inputs (set while input is automatic).
  [[nodiscard]] bool ChangeCamera() const { return _changeCamera; }
  [[nodiscard]] const Vector2& CameraRotation() const { return _cameraRotation; }

  // Reads the providers when input is automatic; the car calls it once per frame.
  void Poll();

 private:
  float _throttle = 0, _brake = 0, _steering = 0, _handbrake = 0;
  Vector2 _cameraRotation{0};
  bool _changeCamera = false;
  bool _autoSetInput = true;
};

}  // namespace engine::vehiclekit

ENGINE_TYPE_NAME(engine::vehiclekit::MobileInputButton, "Engine.VehicleKit.MobileInputButton");
ENGINE_TYPE_NAME(engine::vehiclekit::MobileVehicleInputProvider, "Engine.VehicleKit.MobileVehicleInputProvider");
