/*
 * Adapts a vehicle kit car to the interface the race uses. Every access to the car checks Alive()
 * first, so once the car is destroyed getters give neutral values and setters do nothing. Starting
 * and stopping the computer driver goes through two callbacks in _parts, which come with the
 * constructor or are set by AddComputerDriverAsync. That task also keeps the handle of the loaded
 * driver tuning until it is replaced or this object is destroyed.
 */
#include "race/wiring/kit_race_vehicle.h"

#include "core/vehicles/vehicle_path_runtime_data.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/log.h"
#include "engine/tasks/awaiters.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "traffic/ai/vehicle_ai_data.h"
#include "vehicle/behaviours/vehicle_ai_behaviour.h"
#include "vehicle/behaviours/vehicle_behaviour_controller.h"

namespace race::wiring {

// Gives 0 when the path has no index for the lane, which callers cannot tell from the first
// waypoint.
int PathForRace::GetWaypointIndex(int lane) const {
  int index = 0;
  return _path.TryGetWaypointIndex(lane, index) ? index : 0;
}

engine::Vector3 PathForRace::GetWaypointPosition(int lane, int index) const {
  return _path.GetWaypointPosition(lane, index);
}

void PathForRace::ResetMainSteerPath() { _path.Reset(); }

KitRaceVehicle::KitRaceVehicle(engine::vehiclekit::VehicleController& car, Parts parts)
    : _car(&car), _parts(std::move(parts)) {}

KitRaceVehicle::~KitRaceVehicle() {
  if (_aiDataLoad.IsValid()) engine::assets::Addressables::Release(_aiDataLoad);
}

// The task uses this object and the key again after the wait, so both must outlive it.
engine::Task<> KitRaceVehicle::AddComputerDriverAsync(const std::string& aiDataKey) {
  if (!Alive()) co_return;
  auto* controller = _car->GetGameObject()->GetComponent<vehicle::behaviours::VehicleBehaviourController>();
  if (!controller) {
    engine::Debug::LogError("KitRaceVehicle: " + Name() + " has no behaviour controller for a computer driver");
    co_return;
  }
  // The callbacks below hold this Ref and ask it on each call, since the driver may be gone by the
  // time they run.
  engine::Ref<vehicle::behaviours::VehicleAIBehaviour> driver =
      controller->AddBehaviour<vehicle::behaviours::VehicleAIBehaviour>();
  if (!driver) co_return;
  // Set before the tuning loads, so StartAI works during the wait; callbacks given to the
  // constructor are replaced.
  _parts.startAI = [driver] {
    if (auto* d = driver.Get()) d->StartAI();
  };
  _parts.stopAI = [driver] {
    if (auto* d = driver.Get()) d->FSM().StopFSM();
  };
  if (aiDataKey.empty()) co_return;  // the shared default driver
  auto load = engine::assets::Addressables::LoadAssetAsync(aiDataKey);
  co_await engine::WaitUntil([&load] { return load.IsDone(); });
  auto* data = load.ResultAs<traffic::ai::VehicleAIData>();
  if (!data) {
    engine::Debug::LogError("KitRaceVehicle: the driver tuning " + aiDataKey + " did not load; " + Name() +
                            " drives with the default");
    // Released here because a failed handle never reaches _aiDataLoad, the one the destructor
    // releases.
    engine::assets::Addressables::Release(load);
    co_return;
  }
  // The driver must point to the new data before the old handle is released, or it could be left
  // with released data. It is looked up again, as it may have vanished during the wait.
  if (auto* d = driver.Get()) d->FSM().aiData = data;
  if (_aiDataLoad.IsValid()) engine::assets::Addressables::Release(_aiDataLoad);
  _aiDataLoad = std::move(load);
}

std::string KitRaceVehicle::Name() const {
  return Alive() ? _car->GetGameObject()->Name() : std::string("(destroyed)");
}

engine::Vector3 KitRaceVehicle::Position() const {
  return Alive() ? _car->GetTransform()->Position() : engine::Vector3(0);
}

engine::Vector3 KitRaceVehicle::Forward() const { return Rotation() * engine::Vector3(0, 0, 1); }

float KitRaceVehicle::SpeedKmh() const { return Alive() ? _car->Speed() : 0.0f; }
float KitRaceVehicle::ForwardSpeed() const { return Alive() ? _car->ForwardSpeed() : 0.0f; }
bool KitRaceVehicle::AutoInput() const { return Alive() && _car->Input().AutoSetInput(); }

void KitRaceVehicle::SetAutoInput(bool on) {
  if (Alive()) _car->Input().SetAutoSetInput(on);
}
void KitRaceVehicle::SetThrottle(float value) {
  if (Alive()) _car->Input().SetThrottle(value);
}
void KitRaceVehicle::SetBrakes(float value) {
  if (Alive()) _car->Input().SetBrake(value);
}
void KitRaceVehicle::SetVerticalInput(float value) {
  if (Alive()) _car->Input().SetVerticalInput(value);
}

void KitRaceVehicle::SetRotation(const engine::Quaternion& rotation) {
  if (!Alive()) return;
  // Only a car without a rigidbody is turned through its transform.
  if (auto* body = _car->GetRigidbody()) body->SetRotation(rotation);
  else _car->GetTransform()->SetRotation(rotation);
}

engine::Quaternion KitRaceVehicle::Rotation() const {
  return Alive() ? _car->GetTransform()->Rotation() : engine::Quat::Identity();
}

void KitRaceVehicle::SetLinearVelocity(const engine::Vector3& velocity) {
  if (!Alive()) return;
  if (auto* body = _car->GetRigidbody()) body->SetVelocity(velocity);
}

std::optional<contracts::RaceDrivetrain> KitRaceVehicle::Drivetrain() const {
  // Wheel(0) is read below, so a car without wheels gives no drivetrain at all.
  if (!Alive() || _car->Wheels().empty()) return std::nullopt;
  contracts::RaceDrivetrain d;
  d.gearRatios = _car->Transmission().GearRatios();
  d.finalRatio = _car->Transmission().FinalRatio();
  d.revLimiterRpm = _car->Engine().RevLimiterRpm();
  d.firstWheelRadius = _car->Wheel(0).Radius();
  return d;
}

void KitRaceVehicle::SetGear(int gear) {
  if (Alive()) _car->Transmission().SetGear(gear);
}
void KitRaceVehicle::SetEngineMaxPower(float power) {
  if (Alive()) _car->Engine().SetMaxPower(power);
}

// Guards the four methods below: without a stabilizer both flags read false and setting them does
// nothing.
bool KitRaceVehicle::HasStabilizer() const { return Alive() && _car.Get()->SteeringStabilizer() != nullptr; }
bool KitRaceVehicle::ShouldCenterLane() const {
  return HasStabilizer() && _car.Get()->SteeringStabilizer()->shouldCenterLane;
}
void KitRaceVehicle::SetShouldCenterLane(bool on) {
  if (HasStabilizer()) _car->SteeringStabilizer()->shouldCenterLane = on;
}
bool KitRaceVehicle::StabilizerEnabled() const {
  return HasStabilizer() && _car.Get()->SteeringStabilizer()->IsEnabled();
}
void KitRaceVehicle::SetStabilizerEnabled(bool on) {
  if (HasStabilizer()) _car->SteeringStabilizer()->SetEnabled(on);
}

// A car without a computer driver may have no callback, and the call is then ignored.
void KitRaceVehicle::StartAI() {
  if (Alive() && _parts.startAI) _parts.startAI();
}
void KitRaceVehicle::StopAI() {
  if (Alive() && _parts.stopAI) _parts.stopAI();
}

void KitRaceVehicle::SetEngineSoundVolume(float volume) {
  if (Alive()) _car->SoundManager().SetMasterVolume(volume);
}

// RaceTrackerRegistry compares this pointer with an entering collider's root; null keeps the
// tracker from being registered.
const engine::GameObject* KitRaceVehicle::RootObject() const {
  return Alive() ? _car->GetTransform()->Root()->GetGameObject() : nullptr;
}

}  // namespace race::wiring
