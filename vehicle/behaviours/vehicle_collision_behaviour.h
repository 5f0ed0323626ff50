#pragma once
#include <array>
#include <memory>

#include "engine/core/event.h"
#include "engine/core/layers.h"
#include "engine/core/type_name.h"
#include "foundation/utilities/info_logger.h"
#include "vehicle/behaviours/vehicle_behaviour.h"

namespace engine::physics {
class Collider;
struct Collision;
}  // namespace engine::physics

namespace vehicle::behaviours {

// A behaviour that shows the car's respawn marker (the renderer behaviour).
class IRespawnMarker {
 public:
  virtual ~IRespawnMarker() = default;
  virtual void SetRespawnObjectVisible(bool visible) = 0;
};

// Switches a car's collisions with other cars off and on, puts a stuck or flipped car back on
// its path with collisions off for a while, and freezes its rotation while a player car pushes
// into it.
class VehicleCollisionBehaviour final : public VehicleBehaviour {
 public:
  VehicleCollisionBehaviour();
  VehicleCollisionBehaviour(const VehicleCollisionBehaviour& other);
  ENGINE_CLONEABLE(VehicleCollisionBehaviour)
  template <class V>
  void VisitFields(V& v) {
    v("_respawnCollisionDelay", _respawnCollisionDelay);
    v("_obstacleCheckRadius", _obstacleCheckRadius);
    v("_minCollisionActiveTime", _minCollisionActiveTime);
  }

  // True when the change was made.
  bool SetCollisionEnabled(bool enable, bool force);
  // Collisions off, the car put back on its main path at `speed` m/s, the respawn period started.
  void RespawnOnPath(float speed);
  void SetRotationFrozen(bool frozen);
  [[nodiscard]] float TimeSinceRespawn() const;
  [[nodiscard]] bool IsRotationFrozen() const { return _isRotationFrozen; }
  [[nodiscard]] bool IsCollisionEnabled() const { return _isCollisionEnabled; }
  [[nodiscard]] bool IsRespawning() const { return _isRespawning; }
  // Another car's collider inside the obstacle sphere (the car's own colliders do not count).
  bool IsInsideObstacle();

  // Raised when collisions come back after a respawn (the computer driver switches its sensor on).
  engine::Event<> OnRespawnCollisionRestored;

  [[nodiscard]] foundation::utilities::InfoLogger& Logger() { return logger; }
  void Inject(engine::di::IObjectResolver& resolver) override;
  void SetVehicleSpawner(std::shared_ptr<contracts::IVehicleSpawner> s) { _vehicleSpawner = std::move(s); }
  // Contact begins (the kit's collision-enter event).
  void HandleCollisionEnter(const engine::physics::Collision& collision);

 protected:
  void OnInitialized() override;
  void OnRemoved() override;
  void Update() override;

 private:
  void UpdateRotationLock();
  void UpdateRespawn();
  void SetMarkerVisible(bool visible);
  void SetColliderExcludes(bool excludeCars);

  bool _isRotationFrozen = false;
  bool _isCollisionEnabled = true;
  int _playerVehicleLayer = -1;
  engine::LayerMask _vehicleLayers{};
  bool _isRespawning = false;
  float _respawnTime = 0;
  float _respawnCollisionDelay = 3;
  float _obstacleCheckRadius = 2.5f;
  float _collisionEnabledTime = 0;
  float _minCollisionActiveTime = 3;
  std::array<engine::physics::Collider*, 10> _overlapResults{};
  std::shared_ptr<contracts::IVehicleSpawner> _vehicleSpawner;
  foundation::utilities::InfoLogger logger;
  engine::Subscription _enterSub;
};

}  // namespace vehicle::behaviours

ENGINE_TYPE_NAME(vehicle::behaviours::VehicleCollisionBehaviour, "Vehicle.Behaviours.VehicleCollisionBehaviour");
