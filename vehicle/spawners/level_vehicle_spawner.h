#pragma once
#include "engine/core/math.h"
#include "vehicle/spawners/vehicle_spawner.h"

namespace vehicle::spawners {

// The level scope's spawner: cars stand on the level's road at their lane point, and go back on
// their path after a crash (the base's placement on the path).
class LevelVehicleSpawner final : public VehicleSpawner {
 public:
  // A content rotation left at zero stands the car facing along +z instead of collapsing it.
  engine::Task<VehicleController*> SpawnOnLane(const core::vehicles::VehicleConfig* config, engine::Transform* parent,
                                               engine::Quaternion localRotation,
                                               const traffic::roads::RoadData* roadData, int laneIndex,
                                               int waypointIndex) override;
  // The car's wheel centre two radii above the road below it; the position unchanged, with an
  // error line, when there is no road.
  engine::Vector3 GetPlacementPosition(VehicleController* vehicle, engine::Vector3 position) override;
};

// The rotation to stand a car with: `rotation` normalised, identity for the zero (or broken) one.
[[nodiscard]] engine::Quaternion UsableRotation(engine::Quaternion rotation);

}  // namespace vehicle::spawners
