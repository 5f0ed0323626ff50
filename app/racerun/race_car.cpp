/*
 * Puts a vehicle controller behind the race's car interface. Speed, input, engine and stabilizer
 * calls go straight to the controller's parts, while crashes, scoring and lane progress go through
 * three small views that the car owns. A view asks the car for its controller on demand, looks up
 * the behaviour it needs and keeps it, so a car can be wrapped before its behaviours exist. Once
 * the controller is gone, reads give neutral values and commands do nothing.
 */
#include "app/racerun/race_car.h"

#include <cmath>

#include "core/vehicles/vehicle_path_runtime_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "traffic/roads/road_data.h"
#include "vehicle/behaviours/vehicle_behaviour_controller.h"
#include "vehicle/behaviours/vehicle_crash_behaviour.h"
#include "vehicle/behaviours/vehicle_gameplay_dynamics.h"
#include "vehicle/behaviours/vehicle_path_behaviour.h"

namespace app::racerun {

namespace {

vehicle::behaviours::VehicleBehaviourController* BehavioursOf(engine::vehiclekit::VehicleController* car) {
  return car ? car->GetGameObject()->GetComponent<vehicle::behaviours::VehicleBehaviourController>() : nullptr;
}

template <class T>
T* BehaviourOf(engine::vehiclekit::VehicleController* car) {
  auto* controller = BehavioursOf(car);
  return controller ? controller->GetBehaviour<T>(true) : nullptr;
}

// A behaviour of the car looked up once it exists and kept: the race reads these every frame and
// the controller's lookup by type name builds a key each time.
template <class T>
T* Cached(engine::Ref<T>& cache, engine::vehiclekit::VehicleController* car) {
  // Only a hit is kept: a miss leaves the cache empty and the lookup runs again on the next call,
  // so a behaviour added later is still found.
  if (!cache)
    if (T* found = BehaviourOf<T>(car)) cache = found;
  return cache.Get();
}

}  // namespace

class RaceCar::CrashView final : public race::contracts::IRaceCrashSource {
 public:
  explicit CrashView(RaceCar& car) : _car(car) {}
  bool HasNewDynamicCollision() const override {
    auto* crash = Cached(_crash, _car.Controller());
    return crash && crash->HasNewDynamicCollision();
  }
  bool IsInStaticCollision() const override {
    auto* crash = Cached(_crash, _car.Controller());
    return crash && crash->IsInStaticCollision();
  }

 private:
  RaceCar& _car;
  mutable engine::Ref<vehicle::behaviours::VehicleCrashBehaviour> _crash;
};

// The dynamics behaviour is added to the player's car when the race asks for it first.
class RaceCar::DynamicsView final : public race::contracts::IRaceGameplayDynamics {
 public:
  explicit DynamicsView(RaceCar& car) : _car(car) {}
  void InitializeModules() override {
    if (auto* d = Get(true)) d->InitializeModules();
  }
  void CollectDeltas() override {
    if (auto* d = Get(false)) d->CollectDeltas();
  }
  void AccumulateModuleValues() override {}
  void ResetModules() override {
    if (auto* d = Get(false)) d->ResetModules();
  }
  void SetPlayComboClips(bool play) override {
    if (auto* d = Get(true)) d->playComboClips = play;
  }
  float TotalScoreGained() const override { return Read([](auto& d) { return d.TotalScoreGained(); }); }
  int OvertakeCount() const override {
    // Read hands back a float, so the count is converted there and back; whole numbers up to
    // 16,777,216 come through unchanged.
    return static_cast<int>(Read([](auto& d) { return static_cast<float>(d.OvertakeCount); }));
  }
  int ComboIndex() const override { return static_cast<int>(Read([](auto& d) { return static_cast<float>(d.ComboIndex()); })); }
  float HighSpeedDuration() const override { return Read([](auto& d) { return d.HighSpeedDuration; }); }

 private:
  // Looks for a behaviour already on the car before adding one, so repeated calls with add set do
  // not stack up copies. Without a behaviour controller the answer stays null even then.
  vehicle::behaviours::VehicleGameplayDynamics* Get(bool add) const {
    if (auto* d = Cached(_dynamics, _car.Controller())) return d;
    if (!add) return nullptr;
    auto* controller = BehavioursOf(_car.Controller());
    if (!controller) return nullptr;
    _dynamics = controller->AddBehaviour<vehicle::behaviours::VehicleGameplayDynamics>();
    return _dynamics.Get();
  }
  template <class F>
  float Read(F f) const {
    // Reading must not add the behaviour, so a car without one scores 0.
    auto* d = Get(false);
    return d ? f(*d) : 0.0f;
  }
  RaceCar& _car;
  mutable engine::Ref<vehicle::behaviours::VehicleGameplayDynamics> _dynamics;
};

// Lane progress from the car's main steer path; before the path behaviour has built it, the
// nearest point of the lane, searched forward from the last one found.
class RaceCar::PathView final : public race::contracts::IRaceVehiclePath {
 public:
  PathView(RaceCar& car, const traffic::roads::RoadData* road) : _car(car), _road(road) {}
  int GetWaypointIndex(int lane) const override {
    if (auto* steer = Steer()) {
      int index = 0;
      if (steer->TryGetWaypointIndex(lane, index)) return index;
    }
    return Nearest(lane);
  }
  engine::Vector3 GetWaypointPosition(int lane, int index) const override {
    if (auto* steer = Steer()) return steer->GetWaypointPosition(lane, index);
    // With no point to give, the car's own position stands in, which leaves the caller a distance
    // of zero rather than one to the origin.
    if (!_road || lane < 0 || lane >= _road->lanes.size()) return _car.Position();
    const auto& points = _road->lanes[lane].laneWaypoints;
    if (points.empty()) return _car.Position();
    // Clamped to the lane's ends: with 10 points, index 12 gives point 9 and -1 gives point 0.
    return points[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(points.size()) - 1))];
  }
  void ResetMainSteerPath() override {
    if (auto* steer = Steer()) steer->Reset();
    // The kept indices go too, so the next search scans the whole lane. A car moved far away could
    // otherwise get stuck at a nearby bend, where both neighbours are farther off than the point
    // between them.
    _hint.clear();
  }

 private:
  core::vehicles::VehiclePathRuntimeData* Steer() const {
    auto* path = Cached(_pathBehaviour, _car.Controller());
    return path ? path->MainSteerPathData() : nullptr;
  }
  // After the first look, steps from the kept point to a neighbour while that brings it closer,
  // instead of scanning the whole lane. Ties move forward only, so equal distances cannot send it
  // back and forth: from index 5, with squared distances 9, 4, 4, 16 for points 5 to 8, it goes to
  // 6, then 7, and stops there.
  int Nearest(int lane) const {
    if (!_road || lane < 0 || lane >= _road->lanes.size()) return 0;
    const auto& points = _road->lanes[lane].laneWaypoints;
    if (points.empty()) return 0;
    // A lane not asked about before gets -1, meaning not searched yet; lane 2 on an empty list
    // makes three such entries.
    if (_hint.size() <= static_cast<std::size_t>(lane)) _hint.resize(static_cast<std::size_t>(lane) + 1, -1);
    int& hint = _hint[static_cast<std::size_t>(lane)];
    const engine::Vector3 at = _car.Position();
    auto distance = [&](int i) { return engine::Vec3::SqrMagnitude(points[static_cast<std::size_t>(i)] - at); };
    if (hint < 0) {
      // First look: the whole lane.
      hint = 0;
      for (int i = 1; i < static_cast<int>(points.size()); ++i)
        if (distance(i) < distance(hint)) hint = i;
    }
    while (hint + 1 < static_cast<int>(points.size()) && distance(hint + 1) <= distance(hint)) ++hint;
    while (hint > 0 && distance(hint - 1) < distance(hint)) --hint;
    return hint;
  }
  RaceCar& _car;
  const traffic::roads::RoadData* _road;
  mutable std::vector<int> _hint;
  mutable engine::Ref<vehicle::behaviours::VehiclePathBehaviour> _pathBehaviour;
};

// The views get a reference to a car still being built, which works because their constructors
// only store it. The car can be neither copied nor moved, so the reference holds for the views'
// whole life.
RaceCar::RaceCar(engine::vehiclekit::VehicleController* controller, const traffic::roads::RoadData* mainRoad)
    : _car(controller),
      _crash(std::make_unique<CrashView>(*this)),
      _dynamics(std::make_unique<DynamicsView>(*this)),
      _path(std::make_unique<PathView>(*this, mainRoad)) {}
RaceCar::~RaceCar() = default;

engine::vehiclekit::VehicleController* RaceCar::Controller() const { return _car.Get(); }

std::string RaceCar::Name() const { return _car ? _car->GetGameObject()->Name() : std::string("(gone)"); }
// The physics body comes before the transform, here and in both rotation methods, so a rotation
// that was set is read back from the same place.
engine::Vector3 RaceCar::Position() const {
  if (!_car) return engine::Vector3(0);
  if (auto* body = _car->GetRigidbody()) return body->Position();
  return _car->GetGameObject()->GetTransform()->Position();
}
engine::Vector3 RaceCar::Forward() const {
  return _car ? _car->GetGameObject()->GetTransform()->Forward() : engine::Vector3(0, 0, 1);
}
// Metres a second to km/h, without the sign: reversing at -10 gives 36.
float RaceCar::SpeedKmh() const { return std::fabs(ForwardSpeed()) * 3.6f; }
float RaceCar::ForwardSpeed() const { return _car ? _car->ForwardSpeed() : 0.0f; }
bool RaceCar::AutoInput() const { return _car && _car->Input().AutoSetInput(); }
void RaceCar::SetAutoInput(bool on) {
  if (_car) _car->Input().SetAutoSetInput(on);
}
void RaceCar::SetThrottle(float value) {
  if (_car) _car->Input().SetThrottle(value);
}
void RaceCar::SetBrakes(float value) {
  if (_car) _car->Input().SetBrake(value);
}
void RaceCar::SetVerticalInput(float value) {
  if (_car) _car->Input().SetVerticalInput(value);
}
void RaceCar::SetRotation(const engine::Quaternion& rotation) {
  if (!_car) return;
  if (auto* body = _car->GetRigidbody()) body->SetRotation(rotation);
  else _car->GetGameObject()->GetTransform()->SetRotation(rotation);
}
engine::Quaternion RaceCar::Rotation() const {
  if (!_car) return engine::Quat::Identity();
  if (auto* body = _car->GetRigidbody()) return body->Rotation();
  return _car->GetGameObject()->GetTransform()->Rotation();
}
void RaceCar::SetLinearVelocity(const engine::Vector3& velocity) {
  if (_car)
    if (auto* body = _car->GetRigidbody()) body->SetVelocity(velocity);
}
std::optional<race::contracts::RaceDrivetrain> RaceCar::Drivetrain() const {
  // The first wheel's radius is part of the answer, so a car without wheels has no drivetrain to
  // give; front() on an empty list would be undefined.
  if (!_car || _car->Wheels().empty()) return std::nullopt;
  race::contracts::RaceDrivetrain d;
  d.gearRatios = _car->Transmission().GearRatios();
  d.finalRatio = _car->Transmission().FinalRatio();
  d.revLimiterRpm = _car->Engine().RevLimiterRpm();
  d.firstWheelRadius = _car->Wheels().front()->Radius();
  return d;
}
void RaceCar::SetGear(int gear) {
  if (_car) _car->Transmission().SetGear(gear);
}
void RaceCar::SetEngineMaxPower(float power) {
  if (_car) _car->Engine().SetMaxPower(power);
}
bool RaceCar::HasStabilizer() const { return _car && _car->SteeringStabilizer(); }
// HasStabilizer also covers a car that is gone, so it has to come first in these checks.
bool RaceCar::ShouldCenterLane() const { return HasStabilizer() && _car->SteeringStabilizer()->shouldCenterLane; }
void RaceCar::SetShouldCenterLane(bool on) {
  if (HasStabilizer()) _car->SteeringStabilizer()->shouldCenterLane = on;
}
bool RaceCar::StabilizerEnabled() const { return HasStabilizer() && _car->SteeringStabilizer()->IsEnabled(); }
void RaceCar::SetStabilizerEnabled(bool on) {
  if (HasStabilizer()) _car->SteeringStabilizer()->SetEnabled(on);
}
void RaceCar::SetEngineSoundVolume(float volume) {
  if (_car) _car->SoundManager().SetMasterVolume(volume);
}
// The views exist from the car's construction, so these three pointers are not null, but they must
// not be kept beyond the car.
race::contracts::IRaceCrashSource* RaceCar::Crash() { return _crash.get(); }
race::contracts::IRaceGameplayDynamics* RaceCar::Dynamics() { return _dynamics.get(); }
race::contracts::IRaceVehiclePath* RaceCar::Path() { return _path.get(); }
const engine::GameObject* RaceCar::RootObject() const { return _car ? _car->GetGameObject() : nullptr; }

}  // namespace app::racerun
