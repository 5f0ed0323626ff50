#pragma once
#include <memory>

#include "engine/core/type_name.h"
#include "vehicle/behaviours/vehicle_behaviour.h"

namespace vehicle::behaviours {

class VehicleCollisionBehaviour;

// Notices when a car has tipped over during play and, after a short delay, has it put back on
// its path standing still.
class FlipOverBehaviour final : public VehicleBehaviour {
 public:
  FlipOverBehaviour() = default;
  FlipOverBehaviour(const FlipOverBehaviour& other)
      : VehicleBehaviour(other), allowedAngle(other.allowedAngle), flipDelay(other.flipDelay) {}
  ENGINE_CLONEABLE(FlipOverBehaviour)
  template <class V>
  void VisitFields(V& v) {
    v("allowedAngle", allowedAngle);
    v("flipDelay", flipDelay);
  }

  void Inject(engine::di::IObjectResolver& resolver) override;
  void SetCoreService(std::shared_ptr<contracts::IGamePhaseSource> s) { _coreService = std::move(s); }

  [[nodiscard]] bool IsFlippedOver() const { return flippedOver; }
  [[nodiscard]] float CurrentAngle() const { return currentAngle; }
  [[nodiscard]] bool IsInGamePlay() const { return isInGamePlay; }

  float allowedAngle = 40;  // degrees of tilt still upright
  float flipDelay = 1;      // seconds tipped before the reset

 protected:
  void OnInitialized() override;
  void Update() override;

 private:
  bool flippedOver = false;
  float currentAngle = 0;
  bool isInGamePlay = false;
  float flippedTime = 0;
  std::shared_ptr<contracts::IGamePhaseSource> _coreService;
  engine::Ref<VehicleCollisionBehaviour> collisionBehaviour;
};

}  // namespace vehicle::behaviours

ENGINE_TYPE_NAME(vehicle::behaviours::FlipOverBehaviour, "Vehicle.Behaviours.FlipOverBehaviour");
