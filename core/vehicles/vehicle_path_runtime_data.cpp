/*
 * Keeps a waypoint index per lane that follows the car, and copies the current lane's result into
 * the public current* fields. Building the tracker or changing its road copies the lane points,
 * starts the indexes at 0 and steps them towards the car. From then on UpdateWaypointIndices runs
 * one SelectNearestLane pass per call, and further passes while the car is too far from its point.
 * The search is local and starts from the stored index, so progress carries over between calls.
 */
#include "core/vehicles/vehicle_path_runtime_data.h"

#include <limits>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehiclekit/vehicle_controller.h"

namespace core::vehicles {

using engine::Vector3;

namespace {
constexpr float kMaxFloat = std::numeric_limits<float>::max();
}

VehiclePathRuntimeData::VehiclePathRuntimeData(IVehiclePathBehaviour* behaviour, const traffic::roads::RoadData* road)
    : pathBehaviour(behaviour),
      vehicleController(behaviour ? behaviour->GetVehicleController() : nullptr),
      roadData(road) {
  // The initializer list lets a null behaviour through as a null car, so that this check can
  // report it.
  if (!pathBehaviour) throw engine::ArgumentError("VehiclePathRuntimeData needs its path behaviour");
  if (!vehicleController) throw engine::ArgumentError("VehiclePathRuntimeData needs the path behaviour's car");
  Reset();
}

void VehiclePathRuntimeData::SetRoadData(const traffic::roads::RoadData* road) {
  roadData = road;
  Reset();
}

// The indexes must be cleared before the build, which logs an error for a lane that already has
// one and leaves it unchanged. _currentLane is not cleared here.
void VehiclePathRuntimeData::Reset() {
  lanePoints.clear();
  hasLanePoints = false;
  laneWaypointIndices.clear();
  BuildLaneCache();
}

// Without a road hasLanePoints stays false, so each call logs the waiting line again and returns
// an empty list.
const std::vector<std::vector<Vector3>>& VehiclePathRuntimeData::GetLanePoints() {
  if (!hasLanePoints) BuildLaneCache();
  return lanePoints;
}

bool VehiclePathRuntimeData::HasLane(int lane) {
  const auto& lanes = GetLanePoints();
  return lane >= 0 && lane < static_cast<int>(lanes.size());
}

// The reference points into lanePoints, which SetRoadData clears, so don't keep it across a road
// change.
const std::vector<Vector3>& VehiclePathRuntimeData::Points(int lane) {
  if (!HasLane(lane)) {
    throw engine::ArgumentError("VehiclePathRuntimeData: lane " + std::to_string(lane) + " is not a lane of the road");
  }
  return lanePoints[static_cast<std::size_t>(lane)];
}

const engine::Object* VehiclePathRuntimeData::LogContext() const {
  if (const engine::Object* context = pathBehaviour->PathLogContext()) return context;
  return vehicleController ? static_cast<const engine::Object*>(vehicleController->GetGameObject()) : nullptr;
}

bool VehiclePathRuntimeData::IsMainSteerPath() const { return pathBehaviour->MainSteerPathData() == this; }

// Also makes the lane current. The index is stored unchecked: position lookups clamp it, so -1
// reads as the first point, but one past the lane's end makes UpdateWaypointIndices return early.
void VehiclePathRuntimeData::SetLaneWaypointIndex(int lane, int index) {
  _currentLane = lane;
  laneWaypointIndices[lane] = index;
}

int VehiclePathRuntimeData::GetWaypointIndex(int lane) const {
  auto it = laneWaypointIndices.find(lane);
  if (it == laneWaypointIndices.end()) {
    throw engine::KeyNotFoundError("VehiclePathRuntimeData: no tracked waypoint for lane " + std::to_string(lane));
  }
  return it->second;
}

bool VehiclePathRuntimeData::TryGetWaypointIndex(int lane, int& index) const {
  auto it = laneWaypointIndices.find(lane);
  if (it == laneWaypointIndices.end()) return false;
  index = it->second;
  return true;
}

Vector3 VehiclePathRuntimeData::GetLateralOffset() const {
  return waypointOffset * vehicleController->GetTransform()->Right();
}

Vector3 VehiclePathRuntimeData::GetLaneWaypointPosition(int lane) {
  // Tracked indexes are on the lane except a start point set from outside; hold those to it.
  return GetWaypointPosition(lane, GetWaypointIndex(lane));
}

Vector3 VehiclePathRuntimeData::GetWaypointPosition(int lane, int index) {
  const auto& pts = Points(lane);
  const int i = engine::Mathf::Clamp(index, 0, static_cast<int>(pts.size()) - 1);
  return pts[static_cast<std::size_t>(i)] + GetLateralOffset();
}

// Leaves out the lateral offset that GetWaypointPosition adds, so the catch-up distance is
// measured to the lane's own point.
Vector3 VehiclePathRuntimeData::GetCurrentWaypointPosition() {
  const auto& pts = Points(_currentLane);
  const int i = engine::Mathf::Clamp(GetWaypointIndex(_currentLane), 0, static_cast<int>(pts.size()) - 1);
  return pts[static_cast<std::size_t>(i)];
}

// At the last point this returns that point again, whereas the search in FindWaypointIndex wraps
// to the first.
Vector3 VehiclePathRuntimeData::GetNextWaypointPosition() {
  const auto& pts = Points(_currentLane);
  const int i = engine::Mathf::Clamp(GetWaypointIndex(_currentLane) + 1, 0, static_cast<int>(pts.size()) - 1);
  return pts[static_cast<std::size_t>(i)];
}

Vector3 VehiclePathRuntimeData::GetVehiclePosition() const {
  // Before the kit has set the car up it has no body yet; its object stands where it will be.
  if (const auto* body = vehicleController->GetRigidbody()) return body->Position();
  return vehicleController->GetTransform()->Position();
}

// The distance d is applied twice, along the car's forward and along its velocity. With a
// multiplier of 0.1 and limits 1 and 4, 20 m/s straight ahead gives d = 2 and a point 4 m ahead;
// at rest only the forward metre remains.
Vector3 VehiclePathRuntimeData::GetTrackedPosition() const {
  const Vector3 position = GetVehiclePosition();
  if (!pathBehaviour->UseForwardPrediction()) return position;
  const auto* body = vehicleController->GetRigidbody();
  const Vector3 velocity = body ? body->Velocity() : Vector3(0.0f);
  const float speed = glm::length(velocity);
  float d = speed * pathBehaviour->PredictionVelocityMultiplier();
  d = std::min(d, pathBehaviour->MaxPredictionDistance());
  d = std::max(d, pathBehaviour->MinPredictionDistance());  // the minimum wins when they cross
  const Vector3 direction = speed > 0.00001f ? velocity / speed : Vector3(0.0f);
  return position + vehicleController->GetTransform()->Forward() * d + direction * d;
}

// Measures from the car itself, not the predicted point. Near the lane's end the look-ahead clamps
// to the last point, so the second distance shrinks to 0 and passes.
bool VehiclePathRuntimeData::IsLaneWithinReach(int lane) {
  const Vector3 point = GetLaneWaypointPosition(lane);
  if (glm::distance(GetVehiclePosition(), point) >= ReachDistance) return false;
  const Vector3 ahead = GetWaypointPosition(lane, GetWaypointIndex(lane) + ReachLookAhead);
  return glm::distance(ahead, point) < ReachDistance;
}

// Takes one step from the stored index and returns the result with its distance; storing it is
// left to the caller.
std::pair<int, float> VehiclePathRuntimeData::FindWaypointIndex(int lane) {
  const auto& pts = Points(lane);
  const int n = static_cast<int>(pts.size());
  // Taking the offset off the car equals shifting every point: with offset 2 and right along +x, a
  // car at x = 3.75 matches a lane at x = 1.75.
  const Vector3 p = GetTrackedPosition() - GetLateralOffset();
  const int b = engine::Mathf::Clamp(GetWaypointIndex(lane), 0, n - 1);
  const float g = glm::distance(p, pts[static_cast<std::size_t>(b)]);

  if (g >= ReachDistance) {
    // Far off: try the start of the next spline piece.
    const traffic::roads::LaneData& data = roadData->lanes[lane];
    const int spline = data.GetSplineIndexOfWaypoint(b);
    const int next = spline + 1;
    if (next >= 0 && next < static_cast<int>(data.splineIndexes.size())) {
      const int j = data.splineIndexes[static_cast<std::size_t>(next)].x;
      if (j >= 0 && j < n) {
        const float dj = glm::distance(p, pts[static_cast<std::size_t>(j)]);
        // An equally distant start still wins; a farther one falls through to the neighbour step.
        if (dj <= g) return {j, dj};
      }
    }
  }
  const int next = (b + 1) % n;  // the lane wraps to its first point
  const float dn = glm::distance(p, pts[static_cast<std::size_t>(next)]);
  const int prev = b - 1;
  // Point 0 has no previous point, and the huge distance rules one out. On a ring of 157 points
  // the index can go from 156 to 0 but not from 0 to 156.
  const float dp = prev < 0 ? kMaxFloat : glm::distance(p, pts[static_cast<std::size_t>(prev)]);
  // Both tests are strict, so the index stays at b when the two neighbours are equally near.
  if (dn < g && dn < dp) return {next, dn};
  if (dp < g && dp < dn) return {prev, dp};
  return {b, g};
}

// Every lane's index is advanced and stored, even when the lane is out of reach or not chosen, so
// a later lane change finds an index already following the car.
void VehiclePathRuntimeData::SelectNearestLane() {
  const int laneCount = static_cast<int>(GetLanePoints().size());
  int bestLane = 0;
  float bestDistance = kMaxFloat;
  bool found = false;
  // During catch-up isSynced is false and reach is ignored, because indexes far behind the car
  // would rule out lanes it is actually on.
  const bool checkReach = isSynced && IsMainSteerPath();
  for (int k = 0; k < laneCount; ++k) {
    const bool eligible = checkReach ? IsLaneWithinReach(k) : true;
    const auto [index, distance] = FindWaypointIndex(k);
    laneWaypointIndices[k] = index;
    // A tie goes to the lower lane: between lanes at x = 1.75 and 5.25, a car at 3.5 gets the
    // first.
    if (eligible && distance < bestDistance) {
      bestLane = k;
      bestDistance = distance;
      found = true;
    }
  }
  // No lane in reach leaves the best lane at 0; that is only a lane when the road has one.
  if (!found && laneCount == 0) {
    engine::Debug::LogError("VehiclePathRuntimeData: the road has no lane to put the car on", LogContext());
    return;
  }
  // A player-driven car follows the nearest lane; a computer driver keeps the lane it chose.
  if (vehicleController->Input().AutoSetInput() && _currentLane != bestLane) _currentLane = bestLane;
  // A kept lane may not exist on this road; returning here leaves the current* fields as the last
  // complete pass set them.
  if (!HasLane(_currentLane)) {
    engine::Debug::LogError(
        "VehiclePathRuntimeData: current lane " + std::to_string(_currentLane) + " is not a lane of the road",
        LogContext());
    return;
  }
  const auto& pts = lanePoints[static_cast<std::size_t>(_currentLane)];
  const int index = engine::Mathf::Clamp(GetWaypointIndex(_currentLane), 0, static_cast<int>(pts.size()) - 1);
  currentWaypoint = pts[static_cast<std::size_t>(index)];
  currentLaneIndex = _currentLane;
  currentWaypointIndex = GetWaypointIndex(_currentLane);
  currentLaneData = &roadData->lanes[_currentLane];
}

void VehiclePathRuntimeData::BuildLaneCache() {
  if (!roadData) {
    engine::Debug::Log(
        "Waiting for waypoint initialization...",
        vehicleController ? static_cast<const engine::Object*>(vehicleController->GetGameObject()) : nullptr);
    isSynced = true;
    return;
  }
  const int laneCount = roadData->lanes.size();
  lanePoints.assign(static_cast<std::size_t>(laneCount), {});
  for (int k = 0; k < laneCount; ++k) {
    lanePoints[static_cast<std::size_t>(k)] = roadData->lanes[k].laneWaypoints;
    if (laneWaypointIndices.contains(k)) {
      engine::Debug::LogError("Trying to override waypoint start position", LogContext());
    } else {
      laneWaypointIndices[k] = 0;
    }
  }
  // Must be set before the settling loop: its position lookups go through GetLanePoints, which
  // would otherwise start this build again without end.
  hasLanePoints = true;
  for (int i = 0; i < laneCount; ++i) {
    // Each pass moves all lanes, so later lanes often start part of the way there.
    for (int pass = 0; pass < MaxSettlePasses; ++pass) {
      if (glm::distance(GetVehiclePosition(), GetLaneWaypointPosition(i)) <= resyncDistance) break;
      const int before = GetWaypointIndex(i);
      SelectNearestLane();
      // The car does not move during the build, so an unchanged index means further passes would
      // find the same point.
      if (GetWaypointIndex(i) == before) break;
    }
  }
  isSynced = true;
}

void VehiclePathRuntimeData::UpdateWaypointIndices() {
  // Tested before GetLanePoints, which would log the waiting line on every refresh without a road.
  if (!roadData) return;
  const auto& lanes = GetLanePoints();
  if (!hasLanePoints || lanes.empty()) return;
  if (!HasLane(_currentLane)) {
    // The flag keeps a lane that stays off the road to one error; a refresh with a valid lane
    // rearms it.
    if (!_reportedLaneOffRoad) {
      _reportedLaneOffRoad = true;
      engine::Debug::LogError("VehiclePathRuntimeData: current lane " + std::to_string(_currentLane) +
                                  " is not a lane of the road; the car is not tracked",
                              LogContext());
    }
    return;
  }
  _reportedLaneOffRoad = false;
  // A start point before the lane is held to its first point by the search, so only an index
  // past the lane stops the refresh.
  auto it = laneWaypointIndices.find(_currentLane);
  if (it == laneWaypointIndices.end() ||
      it->second >= static_cast<int>(lanes[static_cast<std::size_t>(_currentLane)].size()))
    return;
  // A car in the air keeps its indexes, and the catch-up below closes the gap after landing.
  if (!vehicleController->AnyWheelGrounded()) return;

  SelectNearestLane();

  // With resyncDistance 12 and points 2 m apart, a car 20 m past its point is 18 m off after the
  // single pass: the main tracker goes on, another one stops at its 24 m.
  const float threshold = IsMainSteerPath() ? resyncDistance : resyncDistance * 2.0f;
  const Vector3 car = GetVehiclePosition();
  if (glm::distance(car, GetCurrentWaypointPosition()) <= threshold) return;
  isSynced = false;
  // The cap bounds the work of one refresh; if it runs out, the next refresh continues from the
  // indexes reached.
  for (int pass = 0; pass < MaxCatchUpPasses; ++pass) {
    if (glm::distance(car, GetCurrentWaypointPosition()) <= threshold) break;
    SelectNearestLane();
  }
  isSynced = true;
}

}  // namespace core::vehicles
