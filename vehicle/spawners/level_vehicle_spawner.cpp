/*
 * Adapts the base spawner to a level: it repairs the rotation before the car is loaded and
 * corrects the height from the road under the first wheel. The correction holds only for a car
 * that already stands at the given position.
 */
#include "vehicle/spawners/level_vehicle_spawner.h"

#include <cmath>

#include "engine/core/log.h"

namespace vehicle::spawners {

engine::Quaternion UsableRotation(engine::Quaternion q) {
  const float n = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
  // n is the squared length, so lengths under 1e-6 count as zero; NaN and overflow fail isfinite.
  if (!std::isfinite(n) || n < 1e-12f) return engine::Quat::Identity();
  return engine::Quat::Normalize(q);
}

engine::Task<VehicleController*> LevelVehicleSpawner::SpawnOnLane(const core::vehicles::VehicleConfig* config,
                                                                  engine::Transform* parent,
                                                                  engine::Quaternion localRotation,
                                                                  const traffic::roads::RoadData* roadData,
                                                                  int laneIndex, int waypointIndex) {
  co_return co_await VehicleSpawner::SpawnOnLane(config, parent, UsableRotation(localRotation), roadData, laneIndex,
                                                 waypointIndex);
}

engine::Vector3 LevelVehicleSpawner::GetPlacementPosition(VehicleController* vehicle, engine::Vector3 p) {
  float r = 0, d = 0;
  if (!CastToRoad(vehicle, 5.0f, r, d)) {
    engine::Debug::LogError("Could not detect road below vehicle. Returning default spawn position");
    return p;
  }
  // d starts 5 above the wheel centre. With p.y 0, the wheel centre at 0.4, r 0.4 and the road at
  // 2, d is 3.4 and the result 2.4, which lifts the wheel centre to 2.8.
  return {p.x, p.y + 5.0f + 2.0f * r - d, p.z};
}

}  // namespace vehicle::spawners
