#pragma once
#include <cstddef>

#include "engine/core/math.h"
#include "traffic/vehicles/traffic_vehicle_input.h"

namespace traffic::movement {

// Integrates speed and position of every slot of one road from its lane waypoints and its
// throttle and brake. Each Execute touches only its own slot; the waypoint table is shared and
// read-only. Waypoint indexes are never changed here.
struct TrafficMovementJob {
  const engine::Vector3* allWaypointPositions = nullptr;
  int totalWaypointCount = 0;
  const int* laneStartIndexes = nullptr;
  const int* currentLaneIndexes = nullptr;
  const int* currentWaypointIndex = nullptr;
  engine::Vector3* vehiclePositions = nullptr;
  const float* vehicleMaxSpeeds = nullptr;
  float* vehicleCurrentSpeeds = nullptr;
  engine::Vector3* vehicleForwardVectors = nullptr;
  const vehicles::TrafficVehicleInput* trafficVehicleInputs = nullptr;
  float deltaTime = 0;
  float acceleration = 5;
  float deceleration = 30;

  // The lane's waypoint through the flattened table, clamped into it.
  [[nodiscard]] engine::Vector3 Waypoint(int lane, int index) const {
    int flat = laneStartIndexes[lane] + index;
    if (flat < 0) flat = 0;
    if (flat > totalWaypointCount - 1) flat = totalWaypointCount - 1;
    return allWaypointPositions[flat];
  }

  void Execute(std::size_t i) const;
};

}  // namespace traffic::movement
