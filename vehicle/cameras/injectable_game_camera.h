#pragma once
#include <memory>
#include <optional>

#include "engine/camera/virtual_camera.h"
#include "engine/core/event.h"
#include "engine/core/type_name.h"
#include "foundation/injection/scope_injectable.h"
#include "vehicle/cameras/game_camera_service.h"

namespace engine::camera {
class OrbitalFollow;
}

namespace vehicle::cameras {

// The level's camera lifecycle, raised by the race: every game camera registers with its
// scope's camera service when the level is loaded and unregisters when the race is unloaded.
struct GameCameraLevelEvents {
  static inline engine::Event<> OnLevelLoaded;
  static inline engine::Event<> OnRaceUnloaded;
};

// Base of every game camera: a component beside a virtual camera, injected from the shared
// scope with the camera service.
class InjectableGameCamera : public engine::camera::VirtualCameraExtension,
                             public foundation::injection::IScopeInjectable {
 public:
  std::optional<foundation::injection::ScopeTypeId> ScopeType() override;
  void Inject(engine::di::IObjectResolver& resolver) override;

  [[nodiscard]] engine::camera::VirtualCamera* GetVirtualCamera() const {
    return VirtualCameraExtension::GetVirtualCamera();
  }
  [[nodiscard]] virtual GameCameraType GetCameraType() const = 0;
  virtual void OnActivated() = 0;
  // Registers the camera with the service.
  virtual void OnLevelLoaded();
  // Takes the camera out of the service (a race camera stops its shot first).
  virtual void Unregister();

  [[nodiscard]] bool IsActive() const { return _isActive; }
  void SetCameraService(std::shared_ptr<IGameCameraService> service) { _cameraService = std::move(service); }

 protected:
  InjectableGameCamera() = default;
  InjectableGameCamera(const InjectableGameCamera& other) : VirtualCameraExtension(other) {}
  void OnCreated() override;
  void OnDestroyed() override;

  // The IGameCamera face of this camera (the concrete class).
  [[nodiscard]] virtual IGameCamera* AsGameCamera() = 0;

  std::shared_ptr<IGameCameraService> _cameraService;
  bool _isActive = false;

 private:
  std::optional<foundation::injection::ScopeTypeId> _scopeType;
  engine::Subscription _levelLoadedSub;
  engine::Subscription _raceUnloadedSub;
};

// The garage's orbit camera; the garage screen activates it directly.
class GarageCamera final : public InjectableGameCamera, public IGameCamera {
 public:
  ENGINE_CLONEABLE(GarageCamera)
  template <class V>
  void VisitFields(V& v) {
    (void)v;
  }

  [[nodiscard]] engine::camera::VirtualCamera* GetVirtualCamera() const override {
    return InjectableGameCamera::GetVirtualCamera();
  }
  [[nodiscard]] GameCameraType GetCameraType() const override { return GameCameraType::GarageCamera; }
  // Priority 150, following "VehicleSpawnPoint", orbit at -180 / 13 degrees.
  void OnActivated() override;

 protected:
  IGameCamera* AsGameCamera() override { return this; }
};

}  // namespace vehicle::cameras

ENGINE_TYPE_NAME(vehicle::cameras::GarageCamera, "Vehicle.Cameras.GarageCamera");
