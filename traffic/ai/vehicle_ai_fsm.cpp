/*
 * Ties a computer driver to its car and keeps the car's steering aim up to date. Setup, called
 * once before StartFSM, looks up the path and host on the car, fixes the race direction and gives
 * the stabiliser a callback. Through that callback the stabiliser asks for a point on whichever
 * lane the path follows at that moment, so a state steers just by changing the lane or its offset.
 * The registry shares ownership of the machines it creates, so that the end of the level scope can
 * stop them.
 */
#include "traffic/ai/vehicle_ai_fsm.h"

#include <algorithm>
#include <cmath>

#include "core/vehicles/vehicle_path_behaviour_interface.h"
#include "core/vehicles/vehicle_path_runtime_data.h"
#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "traffic/ai/vehicle_ai_host.h"
#include "traffic/ai/vehicle_ai_states.h"
#include "traffic/ai/vehicle_sensor.h"

namespace traffic::ai {

namespace {
// The first component of the car's object (or its children) that implements I.
template <class I>
ComponentInterface<I> FindOnCar(engine::GameObject* go) {
  if (!go) return {};
  std::vector<engine::Component*> all;
  go->GetComponentsInChildren<engine::Component>(all, true);
  // The holder gets both pointers: the component tells whether the object still exists, the
  // interface pointer is the one callers use.
  for (engine::Component* c : all)
    if (auto* i = dynamic_cast<I*>(c)) return ComponentInterface<I>(c, i);
  return {};
}

const VehicleAIData& FallbackAIData() {
  static const VehicleAIData data;
  return data;
}
}  // namespace

VehicleAIFSM::VehicleAIFSM() = default;

VehicleAIFSM::~VehicleAIFSM() {
  // The stabiliser must not call into a machine that is gone.
  if (_steeringBound)
    if (auto* stabilizer = SteeringStabilizer()) stabilizer->SetLaneTargetProvider(nullptr);
}

// At 90 km/h, which is 25 m/s, this is 6 + 25 * 0.2 = 11 m; the 24 m limit is reached at 90 m/s.
// The absolute value gives a reversing car the same reach.
float VehicleAIFSM::LookAheadMetres(float speedKmh) {
  const float metresPerSecond = std::fabs(speedKmh) / engine::vehiclekit::VehicleController::kKmhPerMetrePerSecond;
  return std::clamp(MinLookAheadMetres + metresPerSecond * LookAheadSeconds, MinLookAheadMetres, MaxLookAheadMetres);
}

void VehicleAIFSM::Setup(engine::vehiclekit::VehicleController* car) {
  if (!car) throw engine::ArgumentError("VehicleAIFSM::Setup: the vehicle is missing");
  vehicle = car;
  car->Input().SetAutoSetInput(false);
  engine::GameObject* go = car->GetGameObject();
  pathBehaviour = FindOnCar<core::vehicles::IVehiclePathBehaviour>(go);
  aiBehaviour = FindOnCar<IVehicleAIHost>(go);
  // Cleared first, so that a car without a path or road, or with a lane outside the road, ends
  // with no direction; RunsRaceDirection then accepts any lane of a road.
  _raceDirection.reset();
  if (auto* path = PathData()) {
    targetLane = path->CurrentLane();
    path->SetCurrentLane(targetLane);
    const auto* road = path->RoadData();
    if (road && targetLane >= 0 && targetLane < static_cast<int>(road->lanes.size()))
      _raceDirection = road->lanes[targetLane].direction;
  }
  if (auto* stabilizer = car->SteeringStabilizer()) {
    stabilizer->shouldCenterLane = true;
    // The lane centring aims where the driver wants to be (see the class comment).
    std::shared_ptr<bool> alive = AliveFlag();
    stabilizer->SetLaneTargetProvider([this, alive]() -> std::optional<engine::Vector3> {
      // The flag is captured by value and outlives the machine, so it can be tested before
      // SteeringTarget touches this.
      if (!*alive) return std::nullopt;
      return SteeringTarget();
    });
    _steeringBound = true;
  }
  sensor = std::make_unique<VehicleSensor>();
  // Comes after the car, path and host are bound, since the sensor is handed the whole machine.
  sensor->Initialize(*this);
  _initialMaxTargetSpeed = UncappedSpeed;
  MaxTargetSpeed = UncappedSpeed;
}

std::optional<engine::Vector3> VehicleAIFSM::SteeringTarget() const {
  auto* car = Vehicle();
  auto* path = PathData();
  if (!car || !path || !path->RoadData()) return std::nullopt;
  const int lane = path->CurrentLane();
  int index = 0;
  if (!path->TryGetWaypointIndex(lane, index)) return std::nullopt;
  const float spacing = VehicleAIDataContainer::WaypointSpacing();
  // Rounded up to whole waypoints, so the aim is not nearer than asked: at 90 km/h and 2 m
  // spacing, 11 / 2 = 5.5 becomes 6 waypoints, or 12 m.
  const int ahead = static_cast<int>(std::ceil(LookAheadMetres(car->Speed()) / spacing));
  return path->GetWaypointPosition(lane, index + ahead);
}

bool VehicleAIFSM::RunsRaceDirection(int lane) const {
  auto* path = PathData();
  const auto* road = path ? path->RoadData() : nullptr;
  if (!road || lane < 0 || lane >= static_cast<int>(road->lanes.size())) return false;
  // The empty direction is tested first, which also keeps the optional from being read without a
  // value.
  return !_raceDirection || road->lanes[lane].direction == *_raceDirection;
}

core::vehicles::VehiclePathRuntimeData* VehicleAIFSM::PathData() const {
  auto* behaviour = pathBehaviour.Get();
  return behaviour ? behaviour->MainSteerPathData() : nullptr;
}

engine::vehiclekit::SteeringStabilizerModule* VehicleAIFSM::SteeringStabilizer() const {
  auto* car = Vehicle();
  return car ? car->SteeringStabilizer() : nullptr;
}

bool VehicleAIFSM::IsBehindPlayer() const {
  auto* host = AIBehaviour();
  return host && host->IsBehindPlayer();
}

// Without a host the distance is 0 and IsBehindPlayer is false, so the driver counts as not
// behind.
float VehicleAIFSM::DistanceBehindPlayer() const {
  auto* host = AIBehaviour();
  return host ? host->DistanceBehindPlayer() : 0.0f;
}

const VehicleAIData& VehicleAIFSM::AIData() const {
  if (auto* data = aiData.Get()) return *data;
  if (auto* container = VehicleAIDataContainer::Instance()) return container->defaultAIData;
  return FallbackAIData();
}

void VehicleAIFSM::OnInitializeFSM() {
  using S = VehicleAIState;
  AddState(S::CheckSensors, std::make_unique<CheckSensorsState>());
  AddState(S::FollowStrip, std::make_unique<FollowStripState>());
  AddState(S::FollowLane, std::make_unique<FollowLaneState>());
  AddState(S::SwitchLane, std::make_unique<SwitchLaneState>());
  AddState(S::AdaptiveBrake, std::make_unique<AdaptiveBrakeState>());
  // CheckSensors is the hub: it leads to the four other states and each of them leads back.
  // FollowStrip has no other way out, and FollowLane gets to it only through another state.
  AddTransition(S::CheckSensors, {S::FollowStrip, S::FollowLane, S::SwitchLane, S::AdaptiveBrake});
  AddTransition(S::FollowStrip, {S::CheckSensors});
  AddTransition(S::FollowLane, {S::CheckSensors, S::SwitchLane, S::AdaptiveBrake});
  AddTransition(S::SwitchLane, {S::CheckSensors, S::AdaptiveBrake, S::FollowStrip});
  AddTransition(S::AdaptiveBrake, {S::CheckSensors, S::FollowStrip});
}

std::shared_ptr<VehicleAIFSM> VehicleAIFSMRegistry::CreateFSM() {
  auto fsm = std::make_shared<VehicleAIFSM>();
  _machines.push_back(fsm);
  return fsm;
}

void VehicleAIFSMRegistry::Dispose() {
  // All machines are stopped before the list lets go of them, as clear may drop the last reference
  // to one.
  for (const auto& fsm : _machines)
    if (fsm) fsm->StopFSM();
  _machines.clear();
}

void RegisterVehicleAIServices(engine::di::ContainerBuilder& builder) {
  builder.Register<VehicleAIFSMRegistry>(engine::di::Lifetime::Singleton);
  // Each resolution yields a new machine, but made through the single registry; one built directly
  // would be missing from the list and not be stopped by Dispose.
  builder.Register<VehicleAIFSM>(engine::di::Lifetime::Transient, [](engine::di::IObjectResolver& resolver) {
    return resolver.Resolve<VehicleAIFSMRegistry>()->CreateFSM();
  });
}

}  // namespace traffic::ai
