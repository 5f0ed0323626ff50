/*
 * Loads cars, stands them on the road and keeps the list of those in play. A race car goes through
 * LoadVehicle, which creates the copy, and InitializeVehicle, which lists it, sets its volume,
 * places it and tells the listeners. Each kind of spawner supplies its own GetPlacementPosition,
 * built on the shared road probe. The list and the two events belong to the current world, not to
 * a spawner object. The garage spawner goes its own way: it keeps cars around the selected one
 * loaded, shows one at a time, and never lists them as spawned.
 */
#include "vehicle/spawners/vehicle_spawner.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/records/local_settings_data.h"
#include "core/vehicles/vehicle_path_runtime_data.h"
#include "core/vehicles/vehicle_data_container.h"
#include "engine/core/errors.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/tasks/awaiters.h"
#include "foundation/loader/addressable_loader.h"
#include "foundation/loader/asset_load_params.h"
#include "foundation/loader/provided_asset.h"
#include "foundation/localdata/storage.h"
#include "vehicle/behaviours/vehicle_path_behaviour.h"

namespace vehicle::spawners {

namespace {

// The pointers are not owned: the loader releases the cars, and an entry stays until
// NotifyVehicleRemoved or ReleaseAllVehicles takes it out.
struct SpawnState {
  std::vector<VehicleController*> spawned;
  engine::Event<VehicleController*> onSpawned;
  engine::Event<VehicleController*> onDespawned;
};
SpawnState& State() { return engine::World::Current().GetExtension<SpawnState>(); }

// A response without a handle has nothing to give back.
void Release(const foundation::loader::LoadResponse<engine::GameObject>& response) {
  if (response.ProvidedAssetHandle()) response.ProvidedAssetHandle()->Release();
}

// The lane a car is put back on: the lane it follows when that one runs the car's race
// direction (the direction of the lane it was spawned on), else the nearest lane that does. A
// road may carry oncoming lanes beside the race's own: a car put back on one of those would
// face back along the course and drive off the road's start.
int RespawnLane(core::vehicles::VehiclePathRuntimeData& steer, const vehicle::behaviours::VehiclePathBehaviour& path) {
  const int current = steer.CurrentLane();
  const traffic::roads::RoadData* road = steer.RoadData();
  // A missing road counts as zero lanes, which makes the check below return early and keeps the
  // later lane lookups within range.
  const int count = road ? road->lanes.size() : 0;
  const auto onRoad = [count](int lane) { return lane >= 0 && lane < count; };
  if (!onRoad(current)) return current;
  const int start = path.StartLaneIndex();
  // Without a valid start lane the current lane sets the direction, so the next line keeps the car
  // where it is.
  const traffic::roads::LaneDirection race = road->lanes[onRoad(start) ? start : current].direction;
  if (road->lanes[current].direction == race) return current;
  const auto& points = steer.GetLanePoints();
  const engine::Vector3 at = steer.GetVehiclePosition();
  int best = current;
  float bestDistance = std::numeric_limits<float>::max();
  // Bounded by both the road's lanes and the steer path's point lists, as the two may differ in
  // length.
  for (int lane = 0; lane < count && lane < static_cast<int>(points.size()); ++lane) {
    const auto& lanePoints = points[static_cast<std::size_t>(lane)];
    int index = 0;
    // Skips lanes that run the other way, have no points, or have no tracked point to measure to.
    if (road->lanes[lane].direction != race || lanePoints.empty() || !steer.TryGetWaypointIndex(lane, index)) continue;
    // The tracked index may lie past the lane's end; clamping keeps the lookup valid, and the list
    // is known not to be empty here.
    index = std::clamp(index, 0, static_cast<int>(lanePoints.size()) - 1);
    // Measures to the point tracked on that lane, not to the lane's nearest point, so the tracked
    // indexes must be current for the choice to be right.
    const float d = engine::Vec3::Distance(at, lanePoints[static_cast<std::size_t>(index)]);
    // On equal distances the lower lane number stays.
    if (d < bestDistance) {
      bestDistance = d;
      best = lane;
    }
  }
  // Still the current lane when no other lane qualified.
  return best;
}

}  // namespace

std::vector<VehicleController*>& VehicleSpawner::SpawnedVehicles() { return State().spawned; }
engine::Event<VehicleController*>& VehicleSpawner::OnVehicleSpawned() { return State().onSpawned; }
engine::Event<VehicleController*>& VehicleSpawner::OnVehicleDespawned() { return State().onDespawned; }

// Creates the car at a position and rotation local to the parent, or in world space without one.
// Failure gives null and an error line, not an exception; InitializeVehicle turns the null into
// one.
engine::Task<engine::GameObject*> VehicleSpawner::LoadVehicle(const core::vehicles::VehicleConfig* config,
                                                              engine::Transform* parent, engine::Vector3 position,
                                                              engine::Quaternion rotation) {
  if (!config) {
    engine::Debug::LogError("Failed to instantiate vehicle");
    co_return nullptr;
  }
  auto params = std::make_shared<foundation::loader::AssetLoadParams>(
      foundation::loader::AssetReleaseMethodType::WhenActiveSceneChanged);
  auto response = co_await foundation::loader::AddressableLoader::InstantiateSceneObject(
      &config->vehiclePrefabReference, params, nullptr, position, rotation);
  engine::GameObject* copy = response.IsSuccess() ? response.Result() : nullptr;
  if (!copy) {
    engine::Debug::LogError("Failed to instantiate vehicle");
    co_return nullptr;
  }
  // The parent is attached without keeping the world pose, and the local pose is then set again,
  // so the arguments count as local to it.
  if (parent) copy->GetTransform()->SetParent(parent, false);
  copy->GetTransform()->SetLocalPositionAndRotation(position, rotation);
  // Brings physics up to date with the new pose, because the road probe that follows casts a ray
  // from the car.
  engine::physics::Physics::SyncTransforms();
  co_return copy;
}

// Expects the car to stand at the given position already, since the placement is a correction
// measured from there. Throws when the object is null or carries no VehicleController; nothing has
// been listed at that point.
VehicleController* VehicleSpawner::InitializeVehicle(engine::GameObject* object, engine::Vector3 position) {
  if (!object) throw engine::NullReferenceError("vehicleObject is null");
  auto* controller = object->GetComponent<VehicleController>();
  if (!controller)
    throw engine::InvalidOperationError("The vehicle " + object->Name() +
                                        " has not VehicleInitializerBehaviour component");
  // Listed before the event is raised, so a listener finds the new car in SpawnedVehicles.
  State().spawned.push_back(controller);
  // A volume change reaches only the cars listed at that moment, so a new car takes the saved
  // volume here.
  controller->SoundManager().SetMasterVolume(
      foundation::localdata::Storage::GetData<core::records::LocalSettingsData>().soundVolume);
  object->GetTransform()->SetPosition(GetPlacementPosition(controller, position));
  engine::physics::Physics::SyncTransforms();
  // Raised last, when the car has its volume and its final place.
  State().onSpawned.Invoke(controller);
  return controller;
}

engine::Task<VehicleController*> VehicleSpawner::Spawn(const core::vehicles::VehicleConfig* config,
                                                       engine::Transform* parent, engine::Vector3 localPosition,
                                                       engine::Quaternion localRotation) {
  engine::GameObject* copy = co_await LoadVehicle(config, parent, localPosition, localRotation);
  co_return InitializeVehicle(copy, localPosition);
}

// Checks the road, lane and point before loading, so a bad argument costs no load and leaves no
// car behind. Each failure logs one line and throws; in a coroutine the exception reaches whoever
// awaits the task.
engine::Task<VehicleController*> VehicleSpawner::SpawnOnLane(const core::vehicles::VehicleConfig* config,
                                                             engine::Transform* parent,
                                                             engine::Quaternion localRotation,
                                                             const traffic::roads::RoadData* roadData, int laneIndex,
                                                             int waypointIndex) {
  if (!roadData) {
    engine::Debug::LogError("RoadData is null");
    throw engine::NullReferenceError("RoadData is null");
  }
  if (laneIndex < 0 || laneIndex >= roadData->lanes.size()) {
    engine::Debug::LogError("roadData.lanes[laneIndex] is null: " + std::to_string(laneIndex) + " - " +
                            roadData->Name());
    throw std::out_of_range("lane index outside the road");
  }
  const auto& points = roadData->lanes[laneIndex].laneWaypoints;
  if (waypointIndex < 0 || static_cast<std::size_t>(waypointIndex) >= points.size()) {
    engine::Debug::LogError("roadData.lanes[laneIndex].laneWaypoints[waypointIndex] is outside the lane: waypoint " +
                            std::to_string(waypointIndex) + " of " + std::to_string(points.size()) + " on lane " +
                            std::to_string(laneIndex) + " - " + roadData->Name());
    throw std::out_of_range("waypoint index outside the lane");
  }
  // Copied before the wait, so the road is not read again after the load.
  const engine::Vector3 position = points[static_cast<std::size_t>(waypointIndex)];
  engine::GameObject* copy = co_await LoadVehicle(config, parent, position, localRotation);
  // Throws on a null copy, which is why copy can be used below without a check.
  VehicleController* controller = InitializeVehicle(copy, position);
  // The path behaviour builds its trackers from the lane and point the car starts at.
  if (auto* path = copy->GetComponentInChildren<vehicle::behaviours::VehiclePathBehaviour>(true)) {
    // Set after InitializeVehicle, so a listener of the spawn event runs before the behaviour
    // knows its lane and point.
    path->SetStartLaneIndex(laneIndex);
    path->SetStartWaypointIndex(waypointIndex);
  }
  co_return controller;
}

// Moves a car in two steps. It must first stand at the position, with physics updated, because
// GetPlacementPosition measures the road's distance from the first wheel; measured from the old
// place, the correction would not fit the new one.
void VehicleSpawner::PlaceVehicle(VehicleController* vehicle, engine::Vector3 position) {
  if (!vehicle) return;
  auto* t = vehicle->GetGameObject()->GetTransform();
  t->SetPosition(position);
  engine::physics::Physics::SyncTransforms();
  t->SetPosition(GetPlacementPosition(vehicle, position));
  engine::physics::Physics::SyncTransforms();
}

// Puts a car back on its lane at its current point, facing the next one and moving at the given
// speed. Without a steer path it logs an error and leaves the car untouched.
void VehicleSpawner::PlaceOnPath(VehicleController* vehicle, float speed) {
  if (!vehicle) return;
  auto* path = vehicle->GetGameObject()->GetComponentInChildren<vehicle::behaviours::VehiclePathBehaviour>(true);
  core::vehicles::VehiclePathRuntimeData* steer = path ? path->MainSteerPathData() : nullptr;
  if (!steer) {
    engine::Debug::LogError("PlaceOnPath: the car has no main steer path");
    return;
  }
  // The lane goes first: the two positions read next depend on the current lane.
  steer->SetCurrentLane(RespawnLane(*steer, *path));
  const engine::Vector3 current = steer->GetCurrentWaypointPosition();
  const engine::Vector3 next = steer->GetNextWaypointPosition();
  const engine::Vector3 ahead = next - current;
  // At the lane's last point both positions are the same, and a zero vector gives neither a
  // rotation nor a direction for the speed.
  const bool hasHeading = engine::Vec3::Magnitude(ahead) > 0.00001f;
  auto* body = vehicle->GetRigidbody();
  // Turned before it is placed: the road probe starts at the first wheel, which must stand where
  // it will stand. Probed with the old heading, a car that faced off the road's end missed the
  // road and was left at the lane's height.
  if (body) body->SetIsKinematic(true);
  if (hasHeading) vehicle->GetGameObject()->GetTransform()->SetRotation(engine::Quat::LookRotation(ahead));
  // The physics update inside also carries the new rotation, so the probe sees the turned wheels.
  PlaceVehicle(vehicle, current);
  if (!body) return;
  body->SetAngularVelocity(engine::Vector3(0));
  body->SetIsKinematic(false);
  // The velocity comes last, when the body is no longer kinematic. With the next point 5 ahead in
  // z and speed 12 it is (0, 0, 12); without a heading the car stands still.
  body->SetVelocity(hasHeading ? engine::Vec3::Normalized(ahead) * speed : engine::Vector3(0));
}

// Takes the car off the list first, so listeners see the list without it. The event is raised even
// for a car that was not listed, null included.
void VehicleSpawner::NotifyVehicleRemoved(VehicleController* vehicle) {
  auto& list = State().spawned;
  auto it = std::find(list.begin(), list.end(), vehicle);
  if (it != list.end()) list.erase(it);
  State().onDespawned.Invoke(vehicle);
}

void VehicleSpawner::ReleaseAllVehicles() {
  // The release takes a frame or more, and the level's roads go right after: the cars leave the
  // road now, so no behaviour of theirs reads a lane that has been released.
  for (VehicleController* vehicle : State().spawned)
    if (vehicle && vehicle->GetGameObject()) vehicle->GetGameObject()->SetActive(false);
  // The lambda captures nothing and gets the world as a parameter: a coroutine copies its
  // parameters into its own frame, while captures would die with the temporary lambda at the end
  // of this statement. The world is passed in because another one may be current when the release
  // ends.
  [](engine::World* world) -> engine::Task<> {
    co_await foundation::loader::AddressableLoader::ReleaseAllManagedByLabel("Vehicle");
    // Until the release ends the list still holds the switched-off cars. The despawn event is not
    // raised for them.
    if (auto* s = world->FindExtension<SpawnState>()) s->spawned.clear();
  }(&engine::World::Current())
                                  .Forget();
}

// Casts straight down from the first wheel's centre, raised by lift. distance includes the lift
// and is set only on a hit; radius is set as soon as there is a wheel, so callers use both only
// when this returns true. A lift of 5 also finds a road up to 5 above the wheel centre, which a
// lift of 0 would miss.
bool VehicleSpawner::CastToRoad(VehicleController* vehicle, float lift, float& radius, float& distance) {
  if (!vehicle || vehicle->Wheels().empty()) return false;
  const auto& wheel = *vehicle->Wheels().front();
  radius = wheel.Radius();
  engine::physics::RaycastHit hit;
  const engine::Vector3 origin = wheel.WorldPosition() + engine::Vector3(0, lift, 0);
  // Only the "Road" layer counts, so the car's own colliders on other layers do not stop the ray,
  // and there is no limit to the depth.
  if (!engine::physics::Physics::Raycast(origin, engine::Vector3(0, -1, 0), hit, std::numeric_limits<float>::infinity(),
                                         engine::LayerMask::GetMask({"Road"})))
    return false;
  distance = hit.distance;
  return true;
}

engine::Vector3 TestSuiteVehicleSpawner::GetPlacementPosition(VehicleController* vehicle, engine::Vector3 p) {
  float r = 0, d = 0;
  if (!CastToRoad(vehicle, 0.0f, r, d)) return p;
  // Leaves the tyre 0.2 above the road: with r 0.4 and the wheel centre 1.0 up, d is 1.0, the car
  // moves down by 0.4 and the centre ends at 0.6.
  return {p.x, p.y + r - d + 0.2f, p.z};
}

// ---- main menu ----

MainMenuVehicleSpawner::~MainMenuVehicleSpawner() { *_alive = false; }

// Without a lift, a road above the wheel centre is not found and the position is kept as given.
// Otherwise the wheel centre ends one radius plus 0.2 above the road, and the car drops the rest
// while ShowVehicle lets it settle.
engine::Vector3 MainMenuVehicleSpawner::GetPlacementPosition(VehicleController* vehicle, engine::Vector3 p) {
  float r = 0, d = 0;
  if (!CastToRoad(vehicle, 0.0f, r, d)) return p;
  return {p.x, p.y + r - d + 0.2f, p.z};
}

// Lists the selected car, then its neighbours by growing distance, forward before backward,
// wrapping at both ends. The order is also the order in which loads start, so the selected car
// comes first. selected must lie in 0 to count - 1; it is not checked here.
std::vector<int> MainMenuVehicleSpawner::PreloadOrder(int selected, int count, int range) {
  std::vector<int> order;
  if (count <= 0) return order;
  order.push_back(selected);
  int forward = selected, backward = selected;
  for (int i = 0; i < range; ++i) {
    forward = forward + 1 < count ? forward + 1 : 0;
    backward = backward - 1 < 0 ? count - 1 : backward - 1;
    // In a small catalogue the two directions meet: with 3 cars and 0 selected, step one adds 1
    // and 2, and step two lands on them again.
    if (std::find(order.begin(), order.end(), forward) == order.end()) order.push_back(forward);
    if (std::find(order.begin(), order.end(), backward) == order.end()) order.push_back(backward);
  }
  return order;
}

bool MainMenuVehicleSpawner::IsWanted(int index) const {
  return std::find(wantedIndexes.begin(), wantedIndexes.end(), index) != wantedIndexes.end();
}

// Selects a car for show and completes when it is loaded, reusing it if it already is. The parent
// is ignored; position and rotation are stored for the loads and for ShowVehicle. Neighbours go on
// loading after the result is returned.
engine::Task<VehicleController*> MainMenuVehicleSpawner::Spawn(const core::vehicles::VehicleConfig* config,
                                                               engine::Transform*, engine::Vector3 position,
                                                               engine::Quaternion rotation) {
  auto* catalogue = core::vehicles::VehicleDataContainer::Instance();
  if (!catalogue || !config) throw engine::ArgumentError("MainMenuVehicleSpawner: no car to show");
  const auto& list = catalogue->DataList();
  int found = -1;
  // Matched by address, so the config must be the catalogue's own object and not a copy.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == config) found = static_cast<int>(i);
  if (found < 0) throw engine::ArgumentError("MainMenuVehicleSpawner: the car is not in the catalogue");
  selectedIndex = found;
  spawnPosition = position;
  spawnRotation = rotation;
  wantedIndexes = PreloadOrder(selectedIndex, static_cast<int>(list.size()), preloadRange);
  // Releases the cars that fell out of the wanted range and hides the rest, the selected one
  // included; ShowVehicle switches that one on again.
  for (auto it = loadedVehicles.begin(); it != loadedVehicles.end();) {
    if (!IsWanted(it->first)) {
      Release(it->second);
      // erase returns the next entry, as the old iterator is no longer valid.
      it = loadedVehicles.erase(it);
    } else {
      if (auto* copy = it->second.Result()) copy->SetActive(false);
      ++it;
    }
  }
  // Clears an earlier failure of this car, so the wait below does not end on it at once and the
  // car gets another try.
  _failed.erase(selectedIndex);
  for (int index : wantedIndexes) {
    // A car that is loaded or on its way is not requested twice.
    if (loadingVehicles.count(index) || loadedVehicles.count(index)) continue;
    // Marked before the load starts, because OnVehicleLoaded removes the mark; set afterwards, it
    // could outlast a load that finished at once.
    loadingVehicles[index] = {};
    LoadOne(index, list[static_cast<std::size_t>(index)].get()).Forget();
  }
  const std::shared_ptr<bool> alive = _alive;
  // A later Spawn may change selectedIndex during the wait, so this call keeps its own number.
  const int wanted = selectedIndex;
  // g++ 12 destroys a lambda's by-copy captures inside a co_await expression twice: a captured
  // shared_ptr released its count twice and freed the flag under the spawner. The wait captures
  // only the flag's address (the local above keeps it alive) and is a named local.
  const bool* stillAlive = alive.get();
  // The flag is tested first: once it is false the spawner is gone, and the short circuit keeps
  // the maps from being read.
  auto ready = engine::WaitUntil(
      [this, stillAlive, wanted] { return !*stillAlive || loadedVehicles.count(wanted) || _failed.count(wanted); });
  co_await ready;
  // Must come before any use of a member after the wait.
  if (!*alive) throw engine::OperationCanceledError("the garage spawner ended");
  // The wait ended without the car, so its load was marked as failed.
  if (!loadedVehicles.count(wanted)) throw engine::InvalidOperationError("Failed to instantiate vehicle");
  engine::GameObject* copy = loadedVehicles[wanted].Result();
  // Covers a car that was loaded earlier as a neighbour and is still hidden. Not awaited, so the
  // caller does not wait out the settling time.
  ShowVehicle(engine::Ref<engine::GameObject>(copy)).Forget();
  co_return copy->GetComponent<VehicleController>();
}

// Holds its own share of the alive flag, since the spawner may be destroyed while the load runs.
// In that case the response is released here, because no map is left to keep it.
engine::Task<> MainMenuVehicleSpawner::LoadOne(int index, const core::vehicles::VehicleConfig* config) {
  const std::shared_ptr<bool> alive = _alive;
  auto params = std::make_shared<foundation::loader::AssetLoadParams>(
      foundation::loader::AssetReleaseMethodType::ByReferenceCount);
  auto response = co_await foundation::loader::AddressableLoader::InstantiateSceneObject(
      &config->vehiclePrefabReference, params, nullptr, spawnPosition, spawnRotation);
  if (!*alive) {
    Release(response);
    co_return;
  }
  OnVehicleLoaded(std::move(response), index);
}

void MainMenuVehicleSpawner::OnVehicleLoaded(foundation::loader::LoadResponse<engine::GameObject> response, int index) {
  // Removed whatever the outcome, so a failed car can be requested again.
  loadingVehicles.erase(index);
  // The selection may have moved on during the load; a car outside the new range is given back at
  // once.
  if (!IsWanted(index)) {
    Release(response);
    return;
  }
  if (!response.IsSuccess()) {
    engine::Debug::LogError("Failed to instantiate vehicle. ErrorCode: 0, VehicleIndex: " + std::to_string(index));
    // Ends the wait in Spawn, which would otherwise go on for a car that will not come.
    _failed[index] = true;
    return;
  }
  // Told apart from the case above by the error code: here the load reported success but gave no
  // object.
  if (!response.Result()) {
    engine::Debug::LogError("Failed to instantiate vehicle. ErrorCode: 1, VehicleIndex: " + std::to_string(index));
    _failed[index] = true;
    return;
  }
  loadedVehicles[index] = response;
  // Compared with the selection as it is now, not as it was when the load began; a car that is
  // only a neighbour by now stays hidden.
  if (index == selectedIndex) ShowVehicle(engine::Ref<engine::GameObject>(response.Result())).Forget();
  else response.Result()->SetActive(false);
}

// Shows a car and lets it settle for a second before freezing it. Takes a Ref, so an object
// destroyed before or during this reads as none.
engine::Task<> MainMenuVehicleSpawner::ShowVehicle(engine::Ref<engine::GameObject> object) {
  if (!object) co_return;
  object->SetActive(true);
  auto* controller = object->GetComponent<VehicleController>();
  if (!controller) co_return;
  if (auto* collider = controller->MainCollider()) collider->SetEnabled(false);
  auto* t = object->GetTransform();
  // Stands the car at the spawn point first, so that the probe measures from there, as in
  // PlaceVehicle.
  t->SetPosition(spawnPosition);
  engine::physics::Physics::SyncTransforms();
  t->SetPosition(GetPlacementPosition(controller, spawnPosition));
  t->SetRotation(spawnRotation);
  engine::physics::Physics::SyncTransforms();
  controller->Input().SetAutoSetInput(false);
  if (auto* body = controller->GetRigidbody()) {
    body->SetVelocity(engine::Vector3(0));
    body->SetAngularVelocity(engine::Vector3(0));
    // A car shown before was left kinematic; it must be able to move again to come down onto the
    // road.
    body->SetIsKinematic(false);
  }
  // A raw pointer could not tell after the delay whether the car still exists; the Ref can.
  engine::Ref<VehicleController> car(controller);
  co_await engine::Delay(1.0);
  // Frozen where it settled; a car gone meanwhile is left alone.
  if (car)
    if (auto* body = car->GetRigidbody()) body->SetIsKinematic(true);
}

}  // namespace vehicle::spawners
