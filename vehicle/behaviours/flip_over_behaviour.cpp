/*
 * Measures each frame how far the vehicle leans from upright and requests a respawn once it has
 * stayed beyond allowedAngle for longer than flipDelay. OnInitialized reads the game phase and
 * finds the collision behaviour that Update relies on.
 */
#include "vehicle/behaviours/flip_over_behaviour.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "vehicle/behaviours/vehicle_collision_behaviour.h"

namespace vehicle::behaviours {

void FlipOverBehaviour::Inject(engine::di::IObjectResolver& resolver) {
  VehicleBehaviour::Inject(resolver);
  if (auto s = resolver.TryResolve<contracts::IGamePhaseSource>()) _coreService = std::move(s);
}

void FlipOverBehaviour::OnInitialized() {
  // Without a phase source this is false, and Update then does nothing.
  isInGamePlay = _coreService && _coreService->CurrentGamePhase() == contracts::GamePhase::GamePlay;
  if (auto* c = GetBehaviourController()) collisionBehaviour = c->GetBehaviour<VehicleCollisionBehaviour>();
}

void FlipOverBehaviour::Update() {
  if (!IsInitialized() || !isInGamePlay) return;
  engine::vehiclekit::VehicleController* vehicle = GetVehicleController();
  if (!vehicle) return;
  engine::Vector3 gravity(0, -9.81f, 0);
  if (auto* physics = &engine::World::Current().GetExtension<engine::physics::PhysicsWorld>())
    gravity = physics->Gravity();
  // Upright is the opposite of gravity: 0 degrees on the wheels, 180 on the roof.
  const engine::Vector3 up = -engine::Vec3::Normalized(gravity);
  const float tilt = engine::Vec3::Angle(vehicle->GetTransform()->Up(), up);
  currentAngle = tilt;
  flippedOver = tilt > allowedAngle;
  if (!flippedOver) {
    // Short flips do not add up; the delay must pass without a break.
    flippedTime = 0;
    return;
  }
  flippedTime += engine::Time::DeltaTime();
  if (flippedTime > flipDelay) {
    if (auto* collision = collisionBehaviour.Get()) collision->RespawnOnPath(0);
    // Restarts the wait, so a vehicle still flipped asks again after another full delay.
    flippedTime = 0;
  }
}

}  // namespace vehicle::behaviours
