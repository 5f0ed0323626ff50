#pragma once
#include <memory>

#include "engine/core/type_name.h"
#include "vehicle/cameras/injectable_game_camera.h"
#include "vehicle/cameras/vehicle_camera_modifiers.h"

namespace vehicle::contracts {
class IVehicleService;
}

namespace vehicle::cameras {

// The driving view of a race: the camera service's vehicle camera, a chase view behind and above
// the player's car that looks a little ahead of it. Registered with the level's camera service
// when the level has loaded, like every game camera.
class VehicleFollowCamera final : public InjectableGameCamera, public IGameCamera {
 public:
  VehicleFollowCamera() = default;
  VehicleFollowCamera(const VehicleFollowCamera& other)
      : InjectableGameCamera(other),
        followOffset(other.followOffset),
        lookAtOffset(other.lookAtOffset),
        fovConfig(other.fovConfig),
        fovBehaviour(other.fovBehaviour) {}
  ENGINE_CLONEABLE(VehicleFollowCamera)
  template <class V>
  void VisitFields(V& v) {
    v("followOffset", followOffset);
    v("lookAtOffset", lookAtOffset);
  }

  void Inject(engine::di::IObjectResolver& resolver) override;
  [[nodiscard]] engine::camera::VirtualCamera* GetVirtualCamera() const override {
    return InjectableGameCamera::GetVirtualCamera();
  }
  [[nodiscard]] GameCameraType GetCameraType() const override { return GameCameraType::VehicleCameraType; }
  // Binds the view to the player's car.
  void OnActivated() override;

  engine::Vector3 followOffset{0, 2.6f, -7.0f};  // in the car's frame
  engine::Vector3 lookAtOffset{0, 1.0f, 0};
  // The field of view widens with speed (the far angle's defaults).
  core::vehicles::CameraConfig fovConfig;
  FovBehaviour fovBehaviour;

 protected:
  IGameCamera* AsGameCamera() override { return this; }
  // A car spawned again after a crash or a restart is followed from the next frame.
  void LateUpdate() override;
  [[nodiscard]] bool WantsFrameCallbacks() const override { return true; }

 private:
  void Bind();
  std::shared_ptr<vehicle::contracts::IVehicleService> _vehicles;
  VehicleCameraFOVModifier _fov;
  bool _fovFirstFrame = true;
};

}  // namespace vehicle::cameras

ENGINE_TYPE_NAME(vehicle::cameras::VehicleFollowCamera, "Vehicle.Cameras.VehicleFollowCamera");
