#pragma once
#include <memory>

#include "engine/core/animation_curve.h"
#include "engine/core/event.h"
#include "engine/core/type_name.h"
#include "traffic/ai/vehicle_ai_fsm.h"
#include "traffic/ai/vehicle_ai_host.h"
#include "vehicle/behaviours/vehicle_behaviour.h"

namespace engine::physics {
struct Collision;
}
namespace core::vehicles {
class IVehiclePathBehaviour;
class VehiclePathRuntimeData;
}  // namespace core::vehicles

namespace vehicle::behaviours {

class VehicleCollisionBehaviour;
class VehicleCrashBehaviour;

// Turns a spawned car into a computer opponent: owns its driver state machine and keeps it
// within reach of the player (a rubber band on engine power and top speed along the road),
// puts it back on its path when it falls far behind or stands still, and lets it pass through
// the player's car while it is behind and collide once it has caught up.
class VehicleAIBehaviour final : public VehicleBehaviour, public traffic::ai::IVehicleAIHost {
 public:
  VehicleAIBehaviour();
  VehicleAIBehaviour(const VehicleAIBehaviour& other);
  ~VehicleAIBehaviour() override;
  ENGINE_CLONEABLE(VehicleAIBehaviour)

  // Top-speed share of the player's speed while far ahead, and the never-lower cap (km/h).
  static constexpr float AheadSpeedShare = 0.85f;
  static constexpr int MinSpeedCap = 1;
  static constexpr float StuckSeconds = 3.0f;
  static constexpr float RespawnInterval = 5.0f;     // seconds between two catch-up respawns
  static constexpr float CatchUpSpeedFactor = 1.2f;  // of the player's speed
  static constexpr float ContactMemorySeconds = 1.0f;
  static constexpr float PlayerContactPowerFactor = 3.0f;

  // Starts the driver (the race mode calls it for every car that is not the player's).
  void StartAI();
  void SetBaseMaxPower(float kw) { baseMaxPower = kw; }
  [[nodiscard]] float GetBackDistance() const;
  [[nodiscard]] float GetFrontDistance() const;
  [[nodiscard]] const engine::AnimationCurve& GetTorqueMultiplierCurve() const;

  // IVehicleAIHost
  [[nodiscard]] bool IsBehindPlayer() const override { return _isBehindPlayer; }
  void SetIsBehindPlayer(bool behind) { _isBehindPlayer = behind; }
  [[nodiscard]] float DistanceBehindPlayer() const override { return distanceBehindPlayer; }
  void SetRotationFrozen(bool frozen) override;

  // The race's end: collisions back on for good.
  void OnRaceFinished();

  // The driver's machine; the race gives it the opponent's tuning before StartAI.
  [[nodiscard]] traffic::ai::VehicleAIFSM& FSM() { return *fsm; }
  [[nodiscard]] float BaseMaxPower() const { return baseMaxPower; }
  [[nodiscard]] float LastMovingTime() const { return lastMovingTime; }

  float distanceBehindPlayer = 0;
  int stuckSpeed = 5;

 protected:
  void OnInitialized() override;
  void OnRemoved() override;
  void OnDestroyed() override;
  void Update() override;

 private:
  void UpdateCatchUp();
  void CheckStuck();
  void CheckPlayerContact();
  void UpdatePlayerCollisions();
  void RequestRespawn(float speed);
  using PathLookup = traffic::ai::ComponentInterface<core::vehicles::IVehiclePathBehaviour>;
  // The main path of the car, through the lookup kept for it.
  static core::vehicles::VehiclePathRuntimeData* MainPathOf(engine::vehiclekit::VehicleController* car,
                                                            PathLookup& kept, const void*& keptFor);
  void OnVehicleCollision(const engine::physics::Collision& collision);
  [[nodiscard]] VehicleCollisionBehaviour* Collision() const;

  std::shared_ptr<traffic::ai::VehicleAIFSM> fsm;
  bool _isBehindPlayer = false;
  float _behindPlayerLimit = 7;
  float _collisionCheckRadius = 2.5f;
  float lastMovingTime = 0;
  float baseMaxPower = 0;
  int playerLayer = -1;
  engine::Ref<VehicleCollisionBehaviour> collisionBehaviour;
  engine::Ref<VehicleCrashBehaviour> crashBehaviour;
  PathLookup _ownPath, _playerPath;
  const void* _ownPathCar = nullptr;
  const void* _playerPathCar = nullptr;
  engine::Subscription _collisionSub, _raceFinishedSub, _respawnRestoredSub;
};

}  // namespace vehicle::behaviours

ENGINE_TYPE_NAME(vehicle::behaviours::VehicleAIBehaviour, "Vehicle.Behaviours.VehicleAIBehaviour");
