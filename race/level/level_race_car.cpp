/*
 * Gives the race rules a spawned car's crash state, scoring dynamics and lane progress, through
 * three views that hold the car by reference and look its behaviours up on demand. RaceCar builds
 * the views first and hands raw pointers to them to KitRaceVehicle, so calls on the kit vehicle
 * can arrive before the behaviours exist. Until then the views answer with neutral values: no
 * collision, zero scores, or a waypoint worked out from the road and the car's position. The
 * lookups happen inside const reads, which is why the caches are mutable.
 */
#include "race/level/level_race_car.h"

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

namespace race::level {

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
  // A miss is not stored, so the lookup runs again on the next call and picks up a behaviour added
  // later. A hit is kept until the reference goes empty.
  if (!cache)
    if (T* found = BehaviourOf<T>(car)) cache = found;
  return cache.Get();
}

}  // namespace

class RaceCarViews::CrashView final : public race::contracts::IRaceCrashSource {
 public:
  explicit CrashView(engine::vehiclekit::VehicleController* car) : _car(car) {}
  bool HasNewDynamicCollision() const override {
    auto* crash = Cached(_crash, _car.Get());
    return crash && crash->HasNewDynamicCollision();
  }
  bool IsInStaticCollision() const override {
    auto* crash = Cached(_crash, _car.Get());
    return crash && crash->IsInStaticCollision();
  }

 private:
  engine::Ref<engine::vehiclekit::VehicleController> _car;
  mutable engine::Ref<vehicle::behaviours::VehicleCrashBehaviour> _crash;
};

// The dynamics behaviour is added to the player's car when the race asks for it first.
class RaceCarViews::DynamicsView final : public race::contracts::IRaceGameplayDynamics {
 public:
  explicit DynamicsView(engine::vehiclekit::VehicleController* car) : _car(car) {}
  void InitializeModules() override {
    if (auto* d = Get(true)) d->InitializeModules();
  }
  void CollectDeltas() override {
    // Passing false keeps this from adding the behaviour: until InitializeModules or
    // SetPlayComboClips has run on a car without one, collecting and resetting do nothing.
    if (auto* d = Get(false)) d->CollectDeltas();
  }
  void AccumulateModuleValues() override {}
  void ResetModules() override {
    if (auto* d = Get(false)) d->ResetModules();
  }
  void SetPlayComboClips(bool play) override {
    if (auto* d = Get(true)) d->playComboClips = play;
  }
  float TotalScoreGained() const override {
    return Read([](auto& d) { return d.TotalScoreGained(); });
  }
  int OvertakeCount() const override {
    // Read returns a float for every value, so counts pass through float and back: 7 becomes 7.0f,
    // then 7. This is exact up to 16,777,216.
    return static_cast<int>(Read([](auto& d) { return static_cast<float>(d.OvertakeCount); }));
  }
  int ComboIndex() const override {
    return static_cast<int>(Read([](auto& d) { return static_cast<float>(d.ComboIndex()); }));
  }
  float HighSpeedDuration() const override {
    return Read([](auto& d) { return d.HighSpeedDuration; });
  }

 private:
  vehicle::behaviours::VehicleGameplayDynamics* Get(bool add) const {
    // Only this view adds the behaviour, so a car found without it (a computer opponent) is not
    // searched again on every read.
    if (_dynamics) return _dynamics.Get();
    if (!_absent) {
      if (auto* d = Cached(_dynamics, _car.Get())) return d;
      // Set after the first failed lookup and not cleared again. For an opponent, the first score
      // read searches, fails and gives 0; later reads return null at once. A call with add set
      // still gets past it and attaches the behaviour.
      _absent = true;
    }
    if (!add) return nullptr;
    auto* controller = BehavioursOf(_car.Get());
    if (!controller) return nullptr;
    _dynamics = controller->AddBehaviour<vehicle::behaviours::VehicleGameplayDynamics>();
    return _dynamics.Get();
  }
  template <class F>
  float Read(F f) const {
    auto* d = Get(false);
    return d ? f(*d) : 0.0f;
  }
  engine::Ref<engine::vehiclekit::VehicleController> _car;
  mutable engine::Ref<vehicle::behaviours::VehicleGameplayDynamics> _dynamics;
  mutable bool _absent = false;
};

// Lane progress from the car's main steer path; before the path behaviour has built it, the
// nearest point of the lane, searched forward from the last one found.
class RaceCarViews::PathView final : public race::contracts::IRaceVehiclePath {
 public:
  PathView(engine::vehiclekit::VehicleController* car, const traffic::roads::RoadData* road) : _car(car), _road(road) {}
  int GetWaypointIndex(int lane) const override {
    if (auto* steer = Steer()) {
      int index = 0;
      if (steer->TryGetWaypointIndex(lane, index)) return index;
    }
    // Reached when there is no steer path yet, or when it has no index for this lane.
    return Nearest(lane);
  }
  engine::Vector3 GetWaypointPosition(int lane, int index) const override {
    if (auto* steer = Steer()) return steer->GetWaypointPosition(lane, index);
    if (!_road || lane < 0 || lane >= _road->lanes.size()) return Position();
    const auto& points = _road->lanes[lane].laneWaypoints;
    // Must come before the clamp, whose upper bound would be -1 for an empty lane. With 5 points,
    // index 9 gives the last point (4) and -2 gives the first.
    if (points.empty()) return Position();
    return points[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(points.size()) - 1))];
  }
  void ResetMainSteerPath() override {
    if (auto* steer = Steer()) steer->Reset();
    // Dropping the hints makes the next lookup scan the whole lane, which matters after the car
    // has been moved far: a walk from the old hint could stop at a nearer bend.
    _hint.clear();
  }

 private:
  core::vehicles::VehiclePathRuntimeData* Steer() const {
    auto* path = Cached(_pathBehaviour, _car.Get());
    return path ? path->MainSteerPathData() : nullptr;
  }
  int Nearest(int lane) const {
    if (!_road || lane < 0 || lane >= _road->lanes.size()) return 0;
    const auto& points = _road->lanes[lane].laneWaypoints;
    if (points.empty()) return 0;
    // Grows to fit the highest lane asked for, with -1 meaning not searched yet: asking for lane 2
    // first gives three entries. The reference below is taken after the resize, which may move the
    // storage.
    if (_hint.size() <= static_cast<std::size_t>(lane)) _hint.resize(static_cast<std::size_t>(lane) + 1, -1);
    int& hint = _hint[static_cast<std::size_t>(lane)];
    const engine::Vector3 at = Position();
    auto distance = [&](int i) { return engine::Vec3::SqrMagnitude(points[static_cast<std::size_t>(i)] - at); };
    // With a hint, only neighbours are compared. From hint 3 with squared distances 9, 4, 1, 4 at
    // points 3 to 6, the walk stops at 5. Ties move forward but not back, so the two loops cannot
    // undo each other.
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
  engine::Vector3 Position() const {
    if (!_car) return engine::Vector3(0);
    auto* body = _car->GetRigidbody();
    // The physics body's position is preferred; the transform serves only a car without a body.
    return body ? body->Position() : _car->GetGameObject()->GetTransform()->Position();
  }
  engine::Ref<engine::vehiclekit::VehicleController> _car;
  // Not owned: the road must outlive the calls made on this view. Null is accepted and gives index
  // 0 and the car's own position.
  const traffic::roads::RoadData* _road;
  mutable std::vector<int> _hint;
  mutable engine::Ref<vehicle::behaviours::VehiclePathBehaviour> _pathBehaviour;
};

RaceCarViews::RaceCarViews(engine::vehiclekit::VehicleController* controller, const traffic::roads::RoadData* mainRoad)
    : crash(std::make_unique<CrashView>(controller)),
      dynamics(std::make_unique<DynamicsView>(controller)),
      path(std::make_unique<PathView>(controller, mainRoad)) {}
// Defined here, where the view classes are complete, because the unique_ptr members need their
// full types to delete them.
RaceCarViews::~RaceCarViews() = default;

namespace {
race::wiring::KitRaceVehicle::Parts PartsOf(RaceCarViews& views) {
  race::wiring::KitRaceVehicle::Parts parts;
  parts.crash = views.crash.get();
  parts.dynamics = views.dynamics.get();
  parts.path = views.path.get();
  return parts;
}
}  // namespace

// RaceCarViews comes first in the class's base list, so the views exist when PartsOf reads them
// and are destroyed only after KitRaceVehicle, which was given their raw pointers. Swapping the
// bases would break both.
RaceCar::RaceCar(engine::vehiclekit::VehicleController& controller, const traffic::roads::RoadData* mainRoad)
    : RaceCarViews(&controller, mainRoad), KitRaceVehicle(controller, PartsOf(*this)), _controller(&controller) {}
RaceCar::~RaceCar() = default;

}  // namespace race::level
