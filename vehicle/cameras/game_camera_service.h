#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/type_name.h"
#include "vehicle/cameras/race_camera_type.h"

namespace engine::camera {
class VirtualCamera;
}

namespace vehicle::cameras {

// A camera the service can switch to.
class IGameCamera {
 public:
  virtual ~IGameCamera() = default;
  [[nodiscard]] virtual engine::camera::VirtualCamera* GetVirtualCamera() const = 0;
  [[nodiscard]] virtual GameCameraType GetCameraType() const = 0;
  virtual void OnActivated() = 0;
};

// A registered camera that plays a timed shot.
class IRaceCamera {
 public:
  virtual ~IRaceCamera() = default;
  [[nodiscard]] virtual float GetCameraTime() const = 0;
  [[nodiscard]] virtual GameCameraType GetSubType() const = 0;
  virtual void SetSubType(const GameCameraType& subType) = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Restart() = 0;
};

class IGameCameraService {
 public:
  virtual ~IGameCameraService() = default;
  [[nodiscard]] virtual IRaceCamera* CurrentRaceCamera() const = 0;
  // By reference: cars read it every frame, and a copy of a camera type copies its texts.
  [[nodiscard]] virtual const std::optional<GameCameraType>& CurrentVehicleCameraAngle() const = 0;
  // Throws ArgumentError when a camera of the same type is registered already.
  virtual void RegisterCamera(IGameCamera* camera) = 0;
  virtual void UnregisterCamera(IGameCamera* camera) = 0;
  virtual void SwitchCamera(const GameCameraType& type, const std::optional<GameCameraType>& subType) = 0;
  virtual void SetVehicleCameraAngle(const std::optional<GameCameraType>& angle) = 0;
};

// Which game camera the player sees: the chosen one gets priority 11, every other registered
// camera with its priority enabled priority 1; the rig blends between them. One per menu scope
// and one per level scope.
class GameCameraService final : public IGameCameraService {
 public:
  // Class-wide: they outlive every service.
  static inline engine::Event<const GameCameraType&> OnCameraSwitched;
  static inline engine::Event<const GameCameraType&> OnVehicleCameraAngleChanged;

  [[nodiscard]] IRaceCamera* CurrentRaceCamera() const override { return _currentRaceCamera; }
  void SetCurrentRaceCamera(IRaceCamera* camera) { _currentRaceCamera = camera; }
  [[nodiscard]] const std::optional<GameCameraType>& CurrentVehicleCameraAngle() const override {
    return _currentAngle;
  }
  void SetCurrentVehicleCameraAngle(std::optional<GameCameraType> angle) { _currentAngle = std::move(angle); }
  [[nodiscard]] IGameCamera* CurrentCamera() const { return _currentCamera; }
  void SetCurrentCamera(IGameCamera* camera) { _currentCamera = camera; }

  void RegisterCamera(IGameCamera* camera) override;
  // Removes the camera's entry only while the entry holds that camera.
  void UnregisterCamera(IGameCamera* camera) override;
  void SwitchCamera(const GameCameraType& type, const std::optional<GameCameraType>& subType) override;
  void SetVehicleCameraAngle(const std::optional<GameCameraType>& angle) override;
  [[nodiscard]] IGameCamera* Find(const GameCameraType& type) const;
  // A camera that is being destroyed: no entry and no current camera may name it afterwards.
  void ForgetCamera(IGameCamera* camera);

 private:
  static constexpr int _inactivePriority = 1;
  static constexpr int _activePriority = 11;
  // By camera type, in registration order.
  std::vector<std::pair<GameCameraType, IGameCamera*>> _cameras;
  IGameCamera* _currentCamera = nullptr;
  IRaceCamera* _currentRaceCamera = nullptr;
  std::optional<GameCameraType> _currentAngle;
};

}  // namespace vehicle::cameras

ENGINE_TYPE_NAME(vehicle::cameras::IGameCameraService, "Vehicle.Cameras.IGameCameraService");
ENGINE_TYPE_NAME(vehicle::cameras::GameCameraService, "Vehicle.Cameras.GameCameraService");
