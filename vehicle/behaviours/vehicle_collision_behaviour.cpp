/*
 * Switches a car's collisions with other cars on and off, and handles the rotation lock and the
 * ghost period after a respawn. SetCollisionEnabled keeps the collider's excluded layers, the
 * respawn marker and the enabled flag in step, so changes should go through it. RespawnOnPath
 * turns collision off and starts a timer; UpdateRespawn then tries each frame after the delay to
 * turn it on again. Rotation is frozen on contact with the player's car and released by Update
 * when the contact has aged.
 */
#include "vehicle/behaviours/vehicle_collision_behaviour.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/text/format.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "vehicle/behaviours/vehicle_crash_behaviour.h"

namespace vehicle::behaviours {

VehicleCollisionBehaviour::VehicleCollisionBehaviour() : logger("Collision", "magenta", false) {}

// Only the tuning values are copied; respawn and collision state belong to the original car.
VehicleCollisionBehaviour::VehicleCollisionBehaviour(const VehicleCollisionBehaviour& other)
    : VehicleBehaviour(other),
      _respawnCollisionDelay(other._respawnCollisionDelay),
      _obstacleCheckRadius(other._obstacleCheckRadius),
      _minCollisionActiveTime(other._minCollisionActiveTime),
      logger("Collision", "magenta", false) {}

void VehicleCollisionBehaviour::Inject(engine::di::IObjectResolver& resolver) {
  VehicleBehaviour::Inject(resolver);
  if (auto s = resolver.TryResolve<contracts::IVehicleSpawner>()) _vehicleSpawner = std::move(s);
}

void VehicleCollisionBehaviour::OnInitialized() {
  _playerVehicleLayer = engine::Layers::NameToLayer("PlayerVehicle");
  _vehicleLayers = engine::LayerMask::GetMask({"TrafficVehicle", "PlayerVehicle"});
  if (auto* vehicle = GetVehicleController())
    _enterSub = vehicle->OnCollisionEnter.SubscribeScoped(
        [this](const engine::physics::Collision& c) { HandleCollisionEnter(c); });
  _isCollisionEnabled = true;
}

void VehicleCollisionBehaviour::OnRemoved() { _enterSub.Reset(); }

void VehicleCollisionBehaviour::SetMarkerVisible(bool visible) {
  VehicleBehaviourController* c = GetBehaviourController();
  if (!c) return;
  // Found without a snapshot list: respawns happen mid-race.
  auto* found = c->FindCachedIf([](auto* b) { return dynamic_cast<IRespawnMarker*>(b) != nullptr; });
  if (found) dynamic_cast<IRespawnMarker*>(found)->SetRespawnObjectVisible(visible);
}

void VehicleCollisionBehaviour::SetColliderExcludes(bool excludeCars) {
  auto* vehicle = GetVehicleController();
  if (!vehicle || !vehicle->MainCollider()) return;
  // Only the vehicle layers are excluded, so the car still meets the road and scenery. An empty
  // mask lifts the exclusion.
  vehicle->MainCollider()->SetExcludeLayers(excludeCars ? _vehicleLayers : engine::LayerMask{});
}

bool VehicleCollisionBehaviour::SetCollisionEnabled(bool enable, bool force) {
  const float now = engine::Time::GetTime();
  if (enable) {
    // Refused while another car overlaps, since solid bodies inside each other would be pushed
    // apart hard. A refusal changes no state, so callers can retry; force overrides it.
    if (IsInsideObstacle() && !force) return false;
    SetColliderExcludes(false);
    _isCollisionEnabled = true;
    SetMarkerVisible(false);
    _collisionEnabledTime = now;
    return true;
  }
  // Keeps collision from flickering near a threshold. With a minimum of 2 seconds, for example, a
  // request 1.5 seconds after enabling is refused unless forced.
  if (!force && now - _collisionEnabledTime < _minCollisionActiveTime) {
    // Checked first: the message would be built every frame only to be dropped.
    if (logger.EnableLog())
      logger.Log(engine::text::Format("Could not disable collision. Time since collision active: {0}",
                                      now - _collisionEnabledTime));
    return false;
  }
  SetColliderExcludes(true);
  _isCollisionEnabled = false;
  SetMarkerVisible(true);
  return true;
}

bool VehicleCollisionBehaviour::IsInsideObstacle() {
  auto* vehicle = GetVehicleController();
  // Without a body there is nothing to test, and the place counts as free.
  if (!vehicle || !vehicle->GetRigidbody()) return false;
  auto* world = &engine::World::Current().GetExtension<engine::physics::PhysicsWorld>();
  if (!world) return false;
  engine::physics::Rigidbody* own = vehicle->GetRigidbody();
  // The mask limits the search to vehicle layers, so walls never block a return of collision. The
  // car's own colliders can be among the hits and take up places in the fixed result buffer.
  const int n = world->OverlapSphereNonAlloc(own->Position(), _obstacleCheckRadius, _overlapResults, _vehicleLayers);
  for (int i = 0; i < n; ++i) {
    engine::physics::Collider* c = _overlapResults[static_cast<std::size_t>(i)];
    // Every collider of the car's own body is skipped, not only its main one: otherwise a car
    // with a second collider would wait for free space forever.
    if (!c || c == vehicle->MainCollider() || c->AttachedRigidbody() == own) continue;
    if (logger.EnableLog()) logger.Log("Obstacle detected inside: " + c->GetGameObject()->Name());
    return true;
  }
  return false;
}

void VehicleCollisionBehaviour::RespawnOnPath(float speed) {
  // Done before the move, so the car cannot hit one already standing at the new place; forced, so
  // the minimum active time cannot stop it.
  SetCollisionEnabled(false, true);
  if (_vehicleSpawner) _vehicleSpawner->PlaceOnPath(GetVehicleController(), speed);
  SetMarkerVisible(true);
  _isRespawning = true;
  // Starts both the delay in UpdateRespawn and the interval that TimeSinceRespawn reports.
  _respawnTime = engine::Time::GetTime();
}

void VehicleCollisionBehaviour::SetRotationFrozen(bool frozen) {
  if (auto* vehicle = GetVehicleController())
    if (auto* body = vehicle->GetRigidbody())
      body->SetConstraints(frozen ? engine::physics::RigidbodyConstraints::FreezeRotation
                                  : engine::physics::RigidbodyConstraints::None);
  _isRotationFrozen = frozen;
}

float VehicleCollisionBehaviour::TimeSinceRespawn() const { return engine::Time::GetTime() - _respawnTime; }

void VehicleCollisionBehaviour::HandleCollisionEnter(const engine::physics::Collision& collision) {
  // A negative index means no such layer, and the guard keeps it from matching a collision.
  if (_playerVehicleLayer >= 0 && collision.layer == _playerVehicleLayer) SetRotationFrozen(true);
}

void VehicleCollisionBehaviour::Update() {
  UpdateRotationLock();
  UpdateRespawn();
}

void VehicleCollisionBehaviour::UpdateRotationLock() {
  VehicleBehaviourController* c = GetBehaviourController();
  if (!GetVehicleController() || !c) return;
  if (auto* crash = c->GetBehaviour<VehicleCrashBehaviour>()) {
    // A recent hit by the player's car keeps the lock. Otherwise it is lifted here, so a freeze
    // set from elsewhere lasts only until this next runs.
    if (crash->LatestCollision.IsRecent(1) && crash->LatestCollision.CollisionLayer == _playerVehicleLayer) return;
  }
  if (_isRotationFrozen) SetRotationFrozen(false);
}

void VehicleCollisionBehaviour::UpdateRespawn() {
  if (_isCollisionEnabled || !_isRespawning) return;
  if (engine::Time::GetTime() - _respawnTime < _respawnCollisionDelay) return;
  // Unforced, so a car still overlapping another stays a ghost and tries again next frame.
  if (SetCollisionEnabled(true, false)) {
    // Cleared before the event, so its listeners already see the respawn as over.
    _isRespawning = false;
    OnRespawnCollisionRestored.Invoke();
    logger.Log("Collision on. Respawn time over.");
  } else {
    logger.Log("Cannot activate collision: Inside obstacle.");
  }
}

}  // namespace vehicle::behaviours
