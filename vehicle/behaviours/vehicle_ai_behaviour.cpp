/*
 * Drives a computer opponent by comparing its waypoint index with the player's each frame and
 * adjusting engine power, top speed, collisions and respawns from the gap. StartAI records the
 * base power and starts the state machine; until then Update does nothing. UpdateCatchUp writes
 * the behind flag and distance that UpdatePlayerCollisions reads later in the same frame. Respawns
 * go through RequestRespawn to the collision behaviour, whose event later switches the sensor back
 * on.
 */
#include "vehicle/behaviours/vehicle_ai_behaviour.h"

#include <algorithm>
#include <cmath>

#include "core/vehicles/vehicle_path_behaviour_interface.h"
#include "core/vehicles/vehicle_path_runtime_data.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "traffic/ai/vehicle_ai_data.h"
#include "traffic/ai/vehicle_sensor.h"
#include "vehicle/behaviours/race_finished_event.h"
#include "vehicle/behaviours/vehicle_collision_behaviour.h"
#include "vehicle/behaviours/vehicle_crash_behaviour.h"
#include "vehicle/behaviours/vehicle_initializer_behaviour.h"
#include "vehicle/behaviours/vehicle_target_indicator_behaviour.h"

namespace vehicle::behaviours {

namespace {
core::vehicles::IVehiclePathBehaviour* FindPathBehaviour(engine::vehiclekit::VehicleController* car) {
  if (!car || !car->GetGameObject()) return nullptr;
  return car->GetGameObject()->GetComponentInChildren<core::vehicles::IVehiclePathBehaviour>(true);
}

// The lane both cars are compared on: the second lane where the road has one, else the first.
// (Every lane of a road is tracked, but a one-lane road has no lane 1.)
int GapLane(const core::vehicles::VehiclePathRuntimeData& path) {
  const auto* road = path.RoadData();
  return road && road->lanes.size() > 1 ? 1 : 0;
}
}  // namespace

VehicleAIBehaviour::VehicleAIBehaviour() : fsm(std::make_shared<traffic::ai::VehicleAIFSM>()) {}

// The clone gets a state machine of its own and takes over only the tuning data and stuckSpeed
// here, so two cars never drive one machine. Its running state, such as the base power, starts
// from the header's defaults.
VehicleAIBehaviour::VehicleAIBehaviour(const VehicleAIBehaviour& other)
    : VehicleBehaviour(other),
      distanceBehindPlayer(0),
      stuckSpeed(other.stuckSpeed),
      fsm(std::make_shared<traffic::ai::VehicleAIFSM>()) {
  fsm->aiData = other.fsm->aiData;
}

VehicleAIBehaviour::~VehicleAIBehaviour() {
  if (fsm) fsm->StopFSM();
}

float VehicleAIBehaviour::GetBackDistance() const { return traffic::ai::ValueOr(fsm->AIData().aiBackDistance, 0.0f); }
float VehicleAIBehaviour::GetFrontDistance() const { return traffic::ai::ValueOr(fsm->AIData().aiFrontDistance, 0.0f); }
const engine::AnimationCurve& VehicleAIBehaviour::GetTorqueMultiplierCurve() const {
  return traffic::ai::CurveOr(fsm->AIData().torqueMultiplierCurve, traffic::ai::UnitCurve());
}

VehicleCollisionBehaviour* VehicleAIBehaviour::Collision() const { return collisionBehaviour.Get(); }

void VehicleAIBehaviour::OnInitialized() {
  playerLayer = engine::Layers::NameToLayer("PlayerVehicle");
  if (auto* car = GetVehicleController())
    _collisionSub =
        car->OnCollisionEnter.SubscribeScoped([this](const engine::physics::Collision& c) { OnVehicleCollision(c); });
  if (auto* c = GetBehaviourController()) collisionBehaviour = c->GetBehaviour<VehicleCollisionBehaviour>();
  // Counterpart of RequestRespawn, which switches the sensor off: it comes back only when the
  // collision behaviour reports that the car collides again.
  if (auto* collision = Collision())
    _respawnRestoredSub = collision->OnRespawnCollisionRestored.SubscribeScoped([this] {
      if (auto* sensor = fsm->Sensor()) sensor->SetEnabled(true);
    });
  _raceFinishedSub = RaceFinishedEvent().SubscribeScoped([this] { OnRaceFinished(); });
}

// The handlers capture this, so the subscriptions must not outlive the behaviour's time on the
// car.
void VehicleAIBehaviour::OnRemoved() {
  _collisionSub = {};
  _raceFinishedSub = {};
  _respawnRestoredSub = {};
}

void VehicleAIBehaviour::OnDestroyed() {
  VehicleBehaviour::OnDestroyed();
  // The destructor stops the machine too, so StopFSM has to cope with one that is already stopped.
  fsm->StopFSM();
}

void VehicleAIBehaviour::StartAI() {
  auto* car = GetVehicleController();
  if (!car) {
    engine::Debug::LogError("VehicleAIBehaviour::StartAI: the car is not set up");
    return;
  }
  // Read before UpdateCatchUp starts scaling the engine, as every later power value is a multiple
  // of this one.
  baseMaxPower = car->Engine().MaxPower();
  fsm->Setup(car);
  fsm->StartFSM();
  // Starts the stuck clock now, so time spent waiting before the start does not count as standing
  // still.
  lastMovingTime = engine::Time::GetTime();
  if (auto* c = GetBehaviourController()) {
    if (auto* initializer = c->GetBehaviour<VehicleInitializerBehaviour>()) initializer->SetCameraObjectsActive(false);
    c->AddBehaviour<VehicleTargetIndicatorBehaviour>();
  }
}

void VehicleAIBehaviour::SetRotationFrozen(bool frozen) {
  if (auto* collision = Collision()) collision->SetRotationFrozen(frozen);
}

void VehicleAIBehaviour::OnVehicleCollision(const engine::physics::Collision& collision) {
  const engine::GameObject* other = collision.collider ? collision.collider->GetGameObject() : nullptr;
  if (other && other->Layer() == playerLayer)
    if (auto* sensor = fsm->Sensor()) sensor->SetDetectPlayer(true);
}

void VehicleAIBehaviour::OnRaceFinished() {
  auto* collision = Collision();
  if (!collision) return;
  collision->Logger().Log("Collision on: OnRaceFinished");
  // The second argument forces the switch: collision comes on even while another car overlaps this
  // one, where an unforced call would be refused.
  collision->SetCollisionEnabled(true, true);
}

void VehicleAIBehaviour::Update() {
  if (!fsm->IsRunning()) return;
  UpdateCatchUp();
  CheckStuck();
  CheckPlayerContact();
  UpdatePlayerCollisions();
}

// Acts only while the car is behind; otherwise the collision state is left as it is. With the
// limit of 7, a distance of 7.5 asks for collision off and 6.5 asks for it back on.
void VehicleAIBehaviour::UpdatePlayerCollisions() {
  auto* collision = Collision();
  if (!collision || !_isBehindPlayer) return;
  if (collision->IsCollisionEnabled()) {
    // The collision behaviour refuses this until collision has been on for its minimum time; the
    // request is then repeated next frame.
    if (distanceBehindPlayer > _behindPlayerLimit && collision->SetCollisionEnabled(false, false))
      collision->Logger().Log("Collision off. Behind player");
    return;
  }
  if (!collision->IsRespawning() && distanceBehindPlayer < _behindPlayerLimit) {
    // Unforced, so it fails while another car overlaps this one, and the sensor stays as it was
    // until a later frame succeeds.
    const bool ok = collision->SetCollisionEnabled(true, false);
    if (ok)
      if (auto* sensor = fsm->Sensor()) sensor->SetEnabled(true);
    // Both texts written out: this can repeat every frame while the switch is refused, and a
    // formatted line would allocate each time.
    collision->Logger().Log(ok ? "Collision: True. Close to player." : "Collision: False. Close to player.");
  }
}

void VehicleAIBehaviour::UpdateCatchUp() {
  // The base power is 0 until StartAI or SetBaseMaxPower sets it. Written as a negated comparison,
  // the test also turns away NaN.
  if (!IsInitialized() || !(baseMaxPower > 0)) return;
  auto* car = GetVehicleController();
  auto* player = _vehicleService ? _vehicleService->GetActiveLocalVehicle() : nullptr;
  auto* own = MainPathOf(car, _ownPath, _ownPathCar);
  auto* theirs = MainPathOf(player, _playerPath, _playerPathCar);
  // Without both main paths there is no gap to keep.
  if (!car || !player || !own || !theirs) return;
  // The lower of the two lanes exists on both roads: if one car's road has a single lane, both are
  // compared on lane 0.
  const int lane = std::min(GapLane(*own), GapLane(*theirs));
  int a = 0, p = 0;
  if (!own->TryGetWaypointIndex(lane, a) || !theirs->TryGetWaypointIndex(lane, p)) return;
  const float spacing = traffic::ai::VehicleAIDataContainer::WaypointSpacing();
  // Positive when this car is ahead. With a spacing of 2, for instance, indices 10 and 15 give a
  // gap of -10, and a back distance of 40 then makes t 0.25.
  const float gap = static_cast<float>(a - p) * spacing;
  const float back = GetBackDistance();
  const float t = back > 0 ? std::clamp(std::fabs(gap) / back, 0.0f, 1.0f) : 1.0f;
  // Level counts as behind, with a distance of 0. While the car is ahead, distanceBehindPlayer
  // keeps its last value.
  _isBehindPlayer = a - p <= 0;
  if (_isBehindPlayer) distanceBehindPlayer = std::fabs(gap);
  // Restored on each pass, so a multiplier from an earlier frame does not survive into the
  // branches that return without setting one.
  car->Engine().SetMaxPower(baseMaxPower);
  if (gap > GetFrontDistance()) {
    // A player at 100 caps this car at 85; a standing player would give 0, which is raised to 1.
    fsm->SetMaxTargetSpeed(std::max(MinSpeedCap, static_cast<int>(player->Speed() * AheadSpeedShare)));
    return;
  }
  if (gap >= 0) {
    fsm->ResetMaxTargetSpeed();
    return;
  }
  auto* sensor = fsm->Sensor();
  // Touching the player while behind gives three times the base power and skips both the curve and
  // the catch-up respawn.
  if (sensor && sensor->DetectPlayer()) {
    car->Engine().SetMaxPower(baseMaxPower * PlayerContactPowerFactor);
    return;
  }
  car->Engine().SetMaxPower(baseMaxPower * GetTorqueMultiplierCurve().Evaluate(t));
  auto* collision = Collision();
  // Past the back distance t is already clamped to 1, so power can rise no further and the car is
  // moved instead. The interval counts from the last RespawnOnPath, whatever asked for it.
  if (std::fabs(gap) > back && collision && collision->TimeSinceRespawn() > RespawnInterval) {
    const float playerSpeed = player->GetRigidbody() ? glm::length(player->GetRigidbody()->Velocity()) : 0.0f;
    // A player velocity of 20 gives a respawn speed of 24, so the car closes in after it is
    // placed.
    RequestRespawn(playerSpeed * CatchUpSpeedFactor);
  }
}

core::vehicles::VehiclePathRuntimeData* VehicleAIBehaviour::MainPathOf(engine::vehiclekit::VehicleController* car,
                                                                       PathLookup& kept, const void*& keptFor) {
  // A search through the car's objects every frame would cost more than the rest of the
  // catch-up: the path behaviour found is kept while it lives and the car is the same.
  if (keptFor != car || !kept.Get()) {
    core::vehicles::IVehiclePathBehaviour* found = FindPathBehaviour(car);
    kept = PathLookup(dynamic_cast<engine::Component*>(found), found);
    // Set even when nothing was found; the empty lookup still makes the next call search again.
    keptFor = car;
  }
  auto* path = kept.Get();
  return path ? path->MainSteerPathData() : nullptr;
}

void VehicleAIBehaviour::CheckStuck() {
  auto* car = GetVehicleController();
  if (!car) return;
  const float now = engine::Time::GetTime();
  // Strictly faster than stuckSpeed counts as moving, so with the default a car at exactly 5 is
  // stuck. Last moving at 10.0, it asks for a respawn once the time is past 13.0.
  if (car->Speed() > static_cast<float>(stuckSpeed)) {
    lastMovingTime = now;
  } else if (now - lastMovingTime > StuckSeconds) {
    RequestRespawn(0);
    // Restarted even if the request was ignored, which spaces the attempts by StuckSeconds.
    lastMovingTime = now;
  }
}

void VehicleAIBehaviour::CheckPlayerContact() {
  // Looked up until found, then kept.
  if (!crashBehaviour)
    if (auto* c = GetBehaviourController()) crashBehaviour = c->GetBehaviour<VehicleCrashBehaviour>();
  auto* crash = crashBehaviour.Get();
  if (!crash) return;
  const VehicleCollisionData& last = crash->CurrentDynamicCollision;
  // Only a last contact with the player's layer that is no longer recent clears the flag set in
  // OnVehicleCollision.
  if (last.CollisionLayer != playerLayer) return;
  if (last.IsRecent(ContactMemorySeconds)) return;
  if (auto* sensor = fsm->Sensor()) sensor->SetDetectPlayer(false);
}

void VehicleAIBehaviour::RequestRespawn(float speed) {
  auto* collision = Collision();
  if (!collision || collision->IsRespawning()) return;
  // The sensor goes off only past the check above, so a repeated request during a respawn changes
  // nothing.
  if (auto* sensor = fsm->Sensor()) sensor->SetEnabled(false);
  collision->RespawnOnPath(speed);
}

}  // namespace vehicle::behaviours
