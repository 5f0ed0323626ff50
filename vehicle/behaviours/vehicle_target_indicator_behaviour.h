#pragma once
#include "engine/camera/camera.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/indicators/off_screen_indicator.h"
#include "vehicle/behaviours/vehicle_behaviour.h"

namespace engine::indicators {
class OffScreenIndicatorTarget;
}

namespace vehicle::behaviours {

class VehicleAIBehaviour;

// Marks an opponent on the player's screen: an arrow and its distance at the edge while it is
// off screen, a box over it while it is on screen within the distance band. The indicator kit's
// target on the car draws; this decides each frame what it shows. Nothing on the player's car.
class VehicleTargetIndicatorBehaviour final : public VehicleBehaviour {
 public:
  VehicleTargetIndicatorBehaviour() = default;
  VehicleTargetIndicatorBehaviour(const VehicleTargetIndicatorBehaviour& other) : VehicleBehaviour(other) {}
  ENGINE_CLONEABLE(VehicleTargetIndicatorBehaviour)

  // The colour of a target the behaviour adds, RGB (213, 253, 58).
  static constexpr engine::Color DefaultColor{0.8352941f, 0.99215686f, 0.22745098f, 1.0f};
  // The near end of the offset curve's input (metres).
  static constexpr float OffsetRemapStart = 5.0f;

  // The race finished: nothing shows any more.
  void HideIndicators();
  // One frame's decision (the per-frame update calls it).
  void UpdateIndicator();

  [[nodiscard]] engine::indicators::OffScreenIndicatorTarget* Target() const;
  void SetCamera(engine::camera::Camera* camera) { _camera = camera; }
  [[nodiscard]] bool IsRaceFinished() const { return _raceFinished; }

  bool isVisible = false;
  float distanceNormalized = 0;

 protected:
  void OnInitialized() override;
  void OnRemoved() override;
  void Update() override;

 private:
  engine::Ref<VehicleAIBehaviour> _aiBehaviour;
  engine::Ref<engine::indicators::OffScreenIndicatorTarget> _target;
  engine::Ref<engine::camera::Camera> _camera;
  bool _raceFinished = false;
  engine::Subscription _raceFinishedSub;
};

}  // namespace vehicle::behaviours

ENGINE_TYPE_NAME(vehicle::behaviours::VehicleTargetIndicatorBehaviour,
                 "Vehicle.Behaviours.VehicleTargetIndicatorBehaviour");
