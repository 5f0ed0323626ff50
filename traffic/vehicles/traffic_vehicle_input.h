#pragma once

namespace traffic::vehicles {

// The only control a traffic vehicle takes, both 0..1.
struct TrafficVehicleInput {
  float throttle = 0;
  float brake = 0;

  TrafficVehicleInput() = default;
  TrafficVehicleInput(float throttle, float brake) : throttle(throttle), brake(brake) {}
};

}  // namespace traffic::vehicles
