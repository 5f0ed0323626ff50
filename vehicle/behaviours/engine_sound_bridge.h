#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "core/vehicles/vehicle_camera_type.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "foundation/injection/injectable_component.h"

namespace engine::audio {
class AudioListener;
class EngineSound;
}  // namespace engine::audio
namespace engine::vehiclekit {
class VehicleController;
}
namespace vehicle::cameras {
class IGameCameraService;
}

namespace vehicle::behaviours {

// Feeds a car's engine sound from its engine, gearbox, brakes and pedals every frame, and plays
// the interior sound (the second sound under it, when there is one) while the cockpit angle is on.
class EngineSoundBridge final : public foundation::injection::InjectableComponent {
 public:
  EngineSoundBridge() = default;
  EngineSoundBridge(const EngineSoundBridge& other) : releaseGasAtShifting(other.releaseGasAtShifting) {}
  ENGINE_CLONEABLE(EngineSoundBridge)

  bool releaseGasAtShifting = true;  // the pedal counts as released during a gear change
  core::vehicles::GameCameraType interiorCameraType = core::vehicles::VehicleCameraType::CockpitCamera;

  template <class V>
  void VisitFields(V& v) {
    v("releaseGasAtShifting", releaseGasAtShifting);
  }
  void Inject(engine::di::IObjectResolver& resolver) override;
  void SetCameraService(std::shared_ptr<cameras::IGameCameraService> s) { _cameraService = std::move(s); }

  [[nodiscard]] int ActiveSoundIndex() const { return _activeSoundIndex; }
  [[nodiscard]] const std::vector<engine::audio::EngineSound*>& Sounds() const { return _engineSounds; }
  // Whether the pedal reads pressed for these readings (throttle minus brake in [-1, 1]).
  [[nodiscard]] static std::optional<bool> PedalFor(float throttle, float brake, bool shifting, bool brakesActive,
                                                    bool releaseAtShifting);

  static constexpr float kStartDelay = 0.15f;

 protected:
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void ChooseSound();
  engine::Task<> ChooseAfterDelayAsync();
  [[nodiscard]] engine::audio::EngineSound* Active() const;

  std::vector<engine::audio::EngineSound*> _engineSounds;
  engine::Ref<engine::vehiclekit::VehicleController> _vehicleController;
  std::shared_ptr<cameras::IGameCameraService> _cameraService;
  std::optional<core::vehicles::GameCameraType> _lastCameraType;
  int _activeSoundIndex = 0;
  float _maxRpm = 0;
  int _startGeneration = 0;
};

}  // namespace vehicle::behaviours

ENGINE_TYPE_NAME(vehicle::behaviours::EngineSoundBridge, "Vehicle.Behaviours.EngineSoundBridge");
