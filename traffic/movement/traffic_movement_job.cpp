/*
 * Moves one slot a step toward its next lane waypoint, with speed set by throttle or brake.
 * TrafficRoadMovement::StepMovement runs it for the slots in parallel, then carries the results
 * over to the cars and advances the waypoint indexes.
 */
#include "traffic/movement/traffic_movement_job.h"

#include <cmath>

namespace traffic::movement {

using engine::Vector3;

namespace {
// The unit vector of v, or fallback when v has (almost) no length.
Vector3 UnitOr(const Vector3& v, const Vector3& fallback) {
  const float sq = v.x * v.x + v.y * v.y + v.z * v.z;
  // Negated so that a NaN length also takes the fallback.
  if (!(sq > 1e-12f)) return fallback;
  return v / std::sqrt(sq);
}
}  // namespace

void TrafficMovementJob::Execute(std::size_t i) const {
  // With an empty table the clamp in Waypoint would give index -1.
  if (totalWaypointCount <= 0) return;
  const int lane = currentLaneIndexes[i];
  const int index = currentWaypointIndex[i];
  const Vector3 cur = Waypoint(lane, index);
  const Vector3 next = Waypoint(lane, index + 1);
  Vector3 pos = vehiclePositions[i];
  float speed = vehicleCurrentSpeeds[i];
  // A slot standing exactly on its target keeps its previous heading.
  const Vector3 previous = vehicleForwardVectors[i];
  Vector3 dir;
  const Vector3 toNext = next - pos;
  // Within 0.5 m the slot heads straight at the target and keeps its speed, whatever the input.
  if (toNext.x * toNext.x + toNext.y * toNext.y + toNext.z * toNext.z <= 0.25f) {
    dir = UnitOr(toNext, previous);
  } else {
    dir = UnitOr(Vector3(next.x - pos.x, next.y - cur.y, next.z - pos.z), previous);
    const auto& in = trafficVehicleInputs[i];
    // Throttle wins over brake; at the default rates, a full input over 0.02 s adds 0.1 or takes
    // 0.6.
    if (in.throttle > 0) speed += in.throttle * acceleration * deltaTime;
    else if (in.brake > 0) speed -= in.brake * deceleration * deltaTime;
    const float max = vehicleMaxSpeeds[i];
    // A NaN speed becomes the maximum; if that is NaN too, the next check makes it 0.
    if (std::isnan(speed) || speed > max) speed = max;
    if (std::isnan(speed) || speed < 0) speed = 0;
  }
  pos += dir * (speed * deltaTime);
  vehicleCurrentSpeeds[i] = speed;
  vehiclePositions[i] = pos;
  vehicleForwardVectors[i] = dir;
}

}  // namespace traffic::movement
