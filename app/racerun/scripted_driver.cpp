#include "app/racerun/scripted_driver.h"

#include <algorithm>

#include "app/racerun/race_car.h"
#include "engine/vehiclekit/vehicle_controller.h"

namespace app::racerun {

void ScriptedDriver::Drive() {
  // While the race holds the car (run-up, end) its input is the race's.
  if (!_car.Controller() || !_car.AutoInput()) return;
  race::contracts::IRaceVehiclePath* path = _car.Path();
  float steering = 0;
  if (path) {
    const int index = path->GetWaypointIndex(_lane);
    const engine::Vector3 target = path->GetWaypointPosition(_lane, index + kLookAheadPoints);
    engine::Vector3 toTarget = target - _car.Position();
    toTarget.y = 0;
    engine::Vector3 forward = _car.Forward();
    forward.y = 0;
    if (engine::Vec3::Magnitude(forward) > 1e-4f && engine::Vec3::Magnitude(toTarget) > 1e-4f) {
      const engine::Vector3 right = engine::Vec3::Normalized(engine::Vector3(forward.z, 0, -forward.x));
      const float sideways = toTarget.x * right.x + toTarget.z * right.z;
      steering = std::clamp(sideways / kFullLockMetres, -1.0f, 1.0f);
    }
  }
  auto& input = _car.Controller()->Input();
  input.SetThrottle(1.0f);
  input.SetBrake(0.0f);
  input.SetSteering(steering);
}

}  // namespace app::racerun
