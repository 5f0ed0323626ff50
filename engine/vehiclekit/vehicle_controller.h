#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/type_name.h"
#include "engine/physics/physics_types.h"
#include "engine/vehiclekit/vehicle_input.h"
#include "engine/vehiclekit/vehicle_modules.h"
#include "engine/vehiclekit/vehicle_tuning.h"

namespace engine::physics {
class Collider;
class Rigidbody;
}  // namespace engine::physics

namespace engine::vehiclekit {

namespace detail {
struct VehicleImpl;
}

// A car: engine, transmission, raycast wheels, brakes, steering and assists over one Rigidbody.
//
// Set-up: when the controller is first enabled it gives its object a Rigidbody (if it has none)
// with the tuning's mass and centre of mass, and a body box collider when the object has no
// collider of its own; it makes its wheels, reports IsInitialized and raises OnInitialized.
// Each fixed step (FixedUpdate) it turns the input handler's input into steering, drive and
// brake forces for the simulation; the wheels are simulated inside the physics step.
class VehicleController final : public Component {
 public:
  ENGINE_CLONEABLE(VehicleController)
  VehicleController();
  explicit VehicleController(VehicleTuning tuning);
  VehicleController(const VehicleController& other);
  ~VehicleController() override;

  // Content form: the tuning by its content address ("Cars/Hatchback/Tuning"), read from the
  // catalog's file as the car is built; an unknown address or a broken file is logged and the
  // car keeps the default tuning. `_steeringWheel` is the cockpit's wheel, turned with the
  // steering and held by the driver's hands.
  template <class V>
  void VisitFields(V& v) {
    v("_tuningAddress", _tuningAddress);
    v("_steeringWheel", _steeringWheel);
  }
  void RemapReferences(const ObjectMap& map) override { map.Remap(_steeringWheel); }
  void OnAfterDeserialize();
  [[nodiscard]] const std::string& TuningAddress() const { return _tuningAddress; }

  // Replaces the tuning; a set-up car is rebuilt with it.
  void SetTuning(const VehicleTuning& tuning);
  [[nodiscard]] const VehicleTuning& Tuning() const { return _tuning; }

  [[nodiscard]] EngineModule& Engine() { return _engine; }
  [[nodiscard]] const EngineModule& Engine() const { return _engine; }
  [[nodiscard]] TransmissionModule& Transmission() { return _transmission; }
  [[nodiscard]] const TransmissionModule& Transmission() const { return _transmission; }
  [[nodiscard]] BrakesModule& Brakes() { return _brakes; }
  [[nodiscard]] SteeringModule& Steering() { return _steering; }
  [[nodiscard]] const SteeringModule& Steering() const { return _steering; }
  [[nodiscard]] VehicleInputHandler& Input() { return _input; }
  [[nodiscard]] const VehicleInputHandler& Input() const { return _input; }
  [[nodiscard]] VehicleSoundManager& SoundManager() { return _sound; }
  // Assist modules; none when the car has no such module.
  [[nodiscard]] StabilityControlModule* StabilityControl() { return _stability.get(); }
  [[nodiscard]] TractionControlModule* TractionControl() { return _traction.get(); }
  [[nodiscard]] SpeedLimiterModule* SpeedLimiter() { return _limiter.get(); }
  [[nodiscard]] SteeringStabilizerModule* SteeringStabilizer() { return _stabilizer.get(); }

  // The wheels in the tuning's order (front left, front right, rear left, rear right).
  [[nodiscard]] const std::vector<std::unique_ptr<WheelController>>& Wheels() const { return _wheels; }
  [[nodiscard]] WheelController& Wheel(int i) const;
  [[nodiscard]] bool AnyWheelGrounded() const;

  // Absolute forward speed in km/h, and the signed forward speed in m/s.
  [[nodiscard]] float Speed() const;
  [[nodiscard]] float ForwardSpeed() const;
  [[nodiscard]] physics::Rigidbody* GetRigidbody() const { return _rigidbody.Get(); }
  [[nodiscard]] physics::Collider* MainCollider() const { return _mainCollider.Get(); }

  [[nodiscard]] bool IsInitialized() const { return _initialized; }

  // The enabled cars of the current world, in the order they were enabled (traffic keeps
  // bodies near each of them).
  [[nodiscard]] static const std::vector<VehicleController*>& Enabled();

  // A wheel radius below this is taken as this (metres), so no step divides by nothing.
  static constexpr float kMinWheelRadius = 0.01f;
  // Stability control reckons with at least this wheelbase (metres).
  static constexpr float kMinWheelbase = 0.5f;
  // Air drag acts above this speed (m/s), rolling resistance above the second.
  static constexpr float kMinDragSpeed = 0.01f;
  static constexpr float kMinRollingSpeed = 0.5f;
  static constexpr float kKmhPerMetrePerSecond = 3.6f;
  Event<> OnInitialized;
  // A collision of the car's body began (raised inside the fixed step).
  Event<const physics::Collision&> OnCollisionEnter;
  // A collision of the car's body ended (raised inside the fixed step).
  Event<const physics::Collision&> OnCollisionExit;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroyed() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  friend class WheelController;
  friend struct detail::VehicleImpl;
  void Setup();
  void ApplyTuningToModules();
  bool EnsureSimulation();
  void DropSimulation();
  void UpdateWheelPoses();
  void ReadWheelContacts(float dt);
  [[nodiscard]] float Wheelbase() const;
  void Drive(float dt);

  VehicleTuning _tuning;
  std::string _tuningAddress;
  Ref<Transform> _steeringWheel;
  EngineModule _engine;
  TransmissionModule _transmission;
  BrakesModule _brakes;
  SteeringModule _steering;
  VehicleInputHandler _input;
  VehicleSoundManager _sound;
  std::unique_ptr<StabilityControlModule> _stability;
  std::unique_ptr<TractionControlModule> _traction;
  std::unique_ptr<SpeedLimiterModule> _limiter;
  std::unique_ptr<SteeringStabilizerModule> _stabilizer;
  std::vector<std::unique_ptr<WheelController>> _wheels;
  Ref<physics::Rigidbody> _rigidbody;
  Ref<physics::Collider> _mainCollider;
  std::unique_ptr<detail::VehicleImpl> _impl;
  Subscription _collisionSub;
  Subscription _collisionExitSub;
  bool _initialized = false;
};

}  // namespace engine::vehiclekit

ENGINE_TYPE_NAME(engine::vehiclekit::VehicleController, "Engine.VehicleKit.VehicleController");
