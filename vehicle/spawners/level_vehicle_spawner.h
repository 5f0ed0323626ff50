#pragma once
#include "engine/core/math.h"
#include "vehicle/spawners/vehicle_spawner.h"

namespace vehicle::spawners {

// The level scope's spawner: cars stand on the level's road at their lane point, and go back on
// their path after a crash.
class LevelVehicleSpawner final : public VehicleSpawner {
 public:
  // A content rotation left at zero stands the car facing along +z instead of collapsing it.
  engine::Task<VehicleController*> SpawnOnLane(const core::vehicles::VehicleConfig* config, engine::Transform* parent,
                                               engine::Quaternion localRotation, const traffic::roads::RoadData* roadData,
                                               int laneIndex, int waypointIndex) override;
  // The car's wheel centre two radii above the road below it; the position unchanged, with an
  // error line, when there is no road.
  engine::Vector3 GetPlacementPosition(VehicleController* vehicle, engine::Vector3 position) override;
  // On the current point of the main path, facing the next one (or keeping its heading where the
  // two points coincide, at a lane's end), moving at `speed` along the path.
  void PlaceOnPath(VehicleController* vehicle, float speed) override;
};

// The rotation to stand a car with: `rotation` normalised, identity for the zero (or broken) one.
[[nodiscard]] engine::Quaternion UsableRotation(engine::Quaternion rotation);
// Facing along `direction` (world up); `previous` when the direction has no length.
[[nodiscard]] engine::Quaternion HeadingAlong(engine::Vector3 direction, engine::Quaternion previous);

}  // namespace vehicle::spawners
