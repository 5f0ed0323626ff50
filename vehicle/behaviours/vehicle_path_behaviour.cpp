/*
 * Builds the car's path trackers once the level's cars are spawned, then refreshes them every
 * frame. OnInitialized starts the build as a background task, and Update skips whatever is not
 * built yet, so the two need no other ordering. The start lane and waypoint are read once, at the
 * end of the build, so they have to be set before then.
 */
#include "vehicle/behaviours/vehicle_path_behaviour.h"

#include "engine/core/log.h"
#include "engine/tasks/awaiters.h"
#include "foundation/injection/service_locator.h"
#include "traffic/roads/traffic_level_data.h"

namespace vehicle::behaviours {

// Takes the settings and the start position only. Trackers are built with a pointer to their own
// behaviour, so a copy has to build its own, and it needs its own phase source too.
VehiclePathBehaviour::VehiclePathBehaviour(const VehiclePathBehaviour& other)
    : VehicleBehaviour(other),
      useForwardPrediction(other.useForwardPrediction),
      predictionVelocityMultiplier(other.predictionVelocityMultiplier),
      minPredictionDistance(other.minPredictionDistance),
      maxPredictionDistance(other.maxPredictionDistance),
      _startLaneIndex(other._startLaneIndex),
      _startWaypointIndex(other._startWaypointIndex) {}

void VehiclePathBehaviour::Inject(engine::di::IObjectResolver& resolver) {
  VehicleBehaviour::Inject(resolver);
  if (auto s = resolver.TryResolve<contracts::IGamePhaseSource>()) _coreService = std::move(s);
}

void VehiclePathBehaviour::OnInitialized() {
  // Without a phase source, or outside GamePlay, no build starts here and Update has nothing to
  // refresh.
  if (_coreService && _coreService->CurrentGamePhase() == contracts::GamePhase::GamePlay)
    InitializePathsAsync().Forget();
}

engine::Task<> VehiclePathBehaviour::WaitForSpawnedFlag() {
  auto token = GetCancellationTokenOnDestroy();
  for (;;) {
    // Resolved again on each pass, so the level service may be registered after this car is set
    // up. If the flag is already set, the task completes without waiting a frame.
    std::shared_ptr<contracts::ILevelVehicleContext> level;
    if (foundation::injection::ServiceLocator::TryResolve(level) && level->AreVehiclesSpawned()) co_return;
    co_await engine::NextFrame(token);
  }
}

engine::Task<> VehiclePathBehaviour::InitializePathsAsync() {
  co_await WaitForSpawnedFlag();
  std::shared_ptr<contracts::ILevelVehicleContext> level;
  if (!foundation::injection::ServiceLocator::TryResolve(level)) co_return;
  if (const traffic::roads::RoadData* main = level->MainRoad())
    mainSteerPathData = std::make_unique<core::vehicles::VehiclePathRuntimeData>(this, main);
  else engine::Debug::LogError("Main steer path is not loaded", this);
  const bool local = CheckIsLocalPlayer();
  if (local) {
    const std::vector<const traffic::roads::RoadData*> roads = level->TrafficRoads();
    if (!roads.empty()) {
      trafficPathsData.emplace();
      for (const traffic::roads::RoadData* road : roads)
        if (road) trafficPathsData->push_back(std::make_unique<core::vehicles::VehiclePathRuntimeData>(this, road));
    }
    const traffic::roads::TrafficSystemLevelData* traffic = level->TrafficSystemLevelData();
    if (traffic && !traffic->trafficRoads.empty()) {
      trafficSegmentData.emplace();
      for (std::size_t i = 0; i < traffic->trafficRoads.size(); ++i) {
        // A skipped road still uses up its index: with roads A, null, B the segments get indices 0
        // and 2, so B sits at position 1 of trafficSegmentData but keeps road index 2.
        if (!traffic->trafficRoads[i]) continue;
        auto segment = std::make_unique<core::vehicles::RuntimeTrafficSegmentData>();
        if (segment->Initialize(static_cast<int>(i), traffic, this)) trafficSegmentData->push_back(std::move(segment));
      }
    }
  }
  // Applied once to the main road's tracker; later calls to the start setters do not move it.
  if (mainSteerPathData) mainSteerPathData->SetLaneWaypointIndex(_startLaneIndex, _startWaypointIndex);
}

void VehiclePathBehaviour::Update() {
  if (mainSteerPathData) mainSteerPathData->UpdateWaypointIndices();
  if (trafficPathsData)
    for (auto& tracker : *trafficPathsData) tracker->UpdateWaypointIndices();
  if (trafficSegmentData)
    for (auto& segment : *trafficSegmentData) segment->Refresh();
}

}  // namespace vehicle::behaviours
