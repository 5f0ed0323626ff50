#pragma once
#include <memory>
#include <vector>

#include "core/vehicles/camera_config.h"
#include "engine/core/event.h"
#include "engine/core/type_name.h"
#include "vehicle/behaviours/vehicle_collision_data.h"
#include "vehicle/cameras/injectable_game_camera.h"
#include "vehicle/gameplaycamera/vehicle_camera_modifiers.h"

namespace vehicle::contracts {
class IVehicleService;
}
namespace vehicle::behaviours {
class VehicleInitializerBehaviour;
}
namespace engine::vehiclekit {
class VehicleController;
}

namespace vehicle::gameplaycamera {

// Binds the target to a car's initializer and an angle. A car without a config for the angle
// is framed with the default config (one log line), so the camera never reads a missing one.
void Bind(VehicleCameraTarget& target, vehicle::behaviours::VehicleInitializerBehaviour* initializer,
          const VehicleCameraData& data);

// The whole camera state of one pass and the crash effect's timing.
class VehicleCameraController {
 public:
  void Process(engine::camera::CameraState& state, const CarReading& car, VehicleCameraTarget& target);
  // angle: of the collision that raised the crash, as the car's crash behaviour recorded it.
  void OnDynamicCollision(float angle, double time, const VehicleCameraTarget& target);

  [[nodiscard]] bool HasValidCrash() const { return _hasValidCrash; }
  [[nodiscard]] bool HasValidCrashForShake() const { return _hasValidCrashForShake; }
  [[nodiscard]] bool IsLastCollisionVertical() const { return _isLastCollisionVertical; }
  [[nodiscard]] double CrashShakeTime() const { return _crashShakeTime; }

 private:
  VehicleCameraPositionModifier _positionModifier;
  VehicleCameraRotationModifier _rotationModifier;
  vehicle::cameras::VehicleCameraFOVModifier _fovModifier;
  VehicleCameraNoiseModifier _noiseModifier;
  bool _hasValidCrash = false;
  bool _hasValidCrashForShake = false;
  bool _isLastCollisionVertical = false;
  double _crashTime = 0.0;
  double _crashShakeTime = 0.0;
};

// The camera that follows the player's car while it is driven: the camera service's vehicle
// camera. The player cycles through its angles; every frame it builds the whole camera state
// after the rig's body stage.
class VehicleGameplayCamera final : public vehicle::cameras::InjectableGameCamera,
                                    public vehicle::cameras::IGameCamera {
 public:
  VehicleGameplayCamera();
  VehicleGameplayCamera(const VehicleGameplayCamera& other)
      : InjectableGameCamera(other), vehicleCameras(other.vehicleCameras) {}
  ENGINE_CLONEABLE(VehicleGameplayCamera)
  template <class V>
  void VisitFields(V& v) {
    v("vehicleCameras", vehicleCameras);
  }

  void Inject(engine::di::IObjectResolver& resolver) override;
  void SetVehicleService(std::shared_ptr<vehicle::contracts::IVehicleService> vehicles) {
    _vehicleService = std::move(vehicles);
  }
  [[nodiscard]] engine::camera::VirtualCamera* GetVirtualCamera() const override {
    return InjectableGameCamera::GetVirtualCamera();
  }
  [[nodiscard]] vehicle::cameras::GameCameraType GetCameraType() const override {
    return vehicle::cameras::GameCameraType::VehicleCameraType;
  }
  void OnActivated() override;
  void Unregister() override;
  void CycleCameraAngle();
  void OnDynamicCollision(const vehicle::behaviours::VehicleCollisionData& collision);

  void PostPipelineStageCallback(engine::camera::VirtualCamera& vcam, engine::camera::PipelineStage stage,
                                 engine::camera::CameraState& state, float deltaTime) override;

  [[nodiscard]] const VehicleCameraTarget& Target() const { return _target; }
  [[nodiscard]] const VehicleCameraController& Controller() const { return _controller; }

  // In cycling order; the first is the angle at activation.
  std::vector<VehicleCameraData> vehicleCameras;

 protected:
  IGameCamera* AsGameCamera() override { return this; }
  void Update() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return true; }
  void OnDestroyed() override;

 private:
  [[nodiscard]] engine::vehiclekit::VehicleController* LocalVehicle() const;
  [[nodiscard]] vehicle::behaviours::VehicleInitializerBehaviour* InitializerOf(
      engine::vehiclekit::VehicleController* car) const;

  std::shared_ptr<vehicle::contracts::IVehicleService> _vehicleService;
  VehicleCameraTarget _target;
  VehicleCameraController _controller;
  // Held, so a second activation replaces the handler instead of adding one more.
  engine::Subscription _collisionSub;
};

}  // namespace vehicle::gameplaycamera

ENGINE_TYPE_NAME(vehicle::gameplaycamera::VehicleGameplayCamera, "Vehicle.Cameras.VehicleGameplayCamera");
