#pragma once
#include <memory>

#include "engine/core/object.h"
#include "race/wiring/kit_race_vehicle.h"

namespace engine::vehiclekit {
class VehicleController;
}
namespace traffic::roads {
class RoadData;
}

namespace race::level {

// The behaviours of a freshly spawned car as the race reads them. A car's path trackers are
// built once the level's cars stand and its gameplay dynamics come with the race's release, so
// each view finds its behaviour when first asked and keeps it.
struct RaceCarViews {
  RaceCarViews(engine::vehiclekit::VehicleController* controller, const traffic::roads::RoadData* mainRoad);
  ~RaceCarViews();
  class CrashView;
  class DynamicsView;
  class PathView;
  std::unique_ptr<CrashView> crash;
  std::unique_ptr<DynamicsView> dynamics;
  std::unique_ptr<PathView> path;
};

// A spawned car as the race rules see it: the kit car with its behaviours found as they come.
class RaceCar final : private RaceCarViews, public race::wiring::KitRaceVehicle {
 public:
  RaceCar(engine::vehiclekit::VehicleController& controller, const traffic::roads::RoadData* mainRoad);
  ~RaceCar() override;
  // The car's vehicle kit controller; none once the car is gone.
  [[nodiscard]] engine::vehiclekit::VehicleController* Controller() const { return _controller.Get(); }

 private:
  engine::Ref<engine::vehiclekit::VehicleController> _controller;
};

}  // namespace race::level
