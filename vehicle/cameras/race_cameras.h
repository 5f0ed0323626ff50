#pragma once
#include <memory>
#include <vector>

#include "engine/camera/playable_director.h"
#include "engine/core/type_name.h"
#include "vehicle/cameras/injectable_game_camera.h"

namespace vehicle::contracts {
class IVehicleService;
}

namespace vehicle::cameras {

// What both race cameras share: a shot played on the timeline player beside them, filmed around
// the player's car every frame after all updates.
class RaceCameraBase : public InjectableGameCamera, public IGameCamera, public IRaceCamera {
 public:
  void Inject(engine::di::IObjectResolver& resolver) override;
  [[nodiscard]] engine::camera::VirtualCamera* GetVirtualCamera() const override {
    return InjectableGameCamera::GetVirtualCamera();
  }
  [[nodiscard]] GameCameraType GetSubType() const override { return _subType; }
  void SetSubType(const GameCameraType& subType) override { _subType = subType; }
  void Stop() override;
  void Pause() override;
  void Restart() override;

  void SetVehicleService(std::shared_ptr<contracts::IVehicleService> s) { _vehicleService = std::move(s); }
  [[nodiscard]] engine::camera::PlayableDirector* Director() const;

 protected:
  RaceCameraBase() = default;
  RaceCameraBase(const RaceCameraBase& other) : InjectableGameCamera(other) {}
  IGameCamera* AsGameCamera() override { return this; }
  [[nodiscard]] bool WantsFrameCallbacks() const override { return true; }
  void LateUpdate() override;
  // Where the shot puts the camera around the car; the end camera also follows the car.
  virtual void Film(engine::camera::VirtualCamera& vcam, engine::Transform& car) = 0;
  // The shot's pose at the director's time, around the car.
  void PlaceOnShot(engine::camera::VirtualCamera& vcam, engine::Transform& car);

  GameCameraType _subType;
  std::shared_ptr<contracts::IVehicleService> _vehicleService;
};

// The fly-around of the car on the grid. Its camera time, fixed at each activation, is the
// length of the sequence chosen (by the sub type's name, else the first).
class RaceStartCamera final : public RaceCameraBase {
 public:
  RaceStartCamera() = default;
  RaceStartCamera(const RaceStartCamera& other) : RaceCameraBase(other), sequences(other.sequences) {}
  ENGINE_CLONEABLE(RaceStartCamera)
  template <class V>
  void VisitFields(V& v) {
    v("sequences", sequences);
  }

  std::vector<engine::camera::TimelineAsset> sequences;  // the first is the default

  [[nodiscard]] GameCameraType GetCameraType() const override { return GameCameraType::RaceStartCameraType; }
  void OnActivated() override;
  [[nodiscard]] float GetCameraTime() const override { return _cameraTime; }

 protected:
  void Film(engine::camera::VirtualCamera& vcam, engine::Transform& car) override;

 private:
  float _cameraTime = 0.0f;
};

// The shot of the car after the finish; its camera time is its timeline's length, read live.
class RaceEndCamera final : public RaceCameraBase {
 public:
  RaceEndCamera() = default;
  RaceEndCamera(const RaceEndCamera& other) : RaceCameraBase(other) {}
  ENGINE_CLONEABLE(RaceEndCamera)
  template <class V>
  void VisitFields(V& v) {
    (void)v;
  }

  [[nodiscard]] GameCameraType GetCameraType() const override { return GameCameraType::RaceEndCameraType; }
  void OnActivated() override;
  [[nodiscard]] float GetCameraTime() const override;

 protected:
  void Film(engine::camera::VirtualCamera& vcam, engine::Transform& car) override;
};

}  // namespace vehicle::cameras

ENGINE_TYPE_NAME(vehicle::cameras::RaceStartCamera, "Vehicle.Cameras.RaceStartCamera");
ENGINE_TYPE_NAME(vehicle::cameras::RaceEndCamera, "Vehicle.Cameras.RaceEndCamera");
