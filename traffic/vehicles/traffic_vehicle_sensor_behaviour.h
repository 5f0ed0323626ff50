#pragma once
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "traffic/vehicles/traffic_vehicle_behaviour.h"

namespace traffic::vehicles {

// Brakes for what is ahead in the car's own lane: rays forward from the bonnet, full brake
// while one meets the player or a car of the same lane, full throttle otherwise.
class TrafficVehicleSensorBehaviour : public TrafficVehicleBehaviour {
 public:
  TrafficVehicleSensorBehaviour() = default;
  TrafficVehicleSensorBehaviour(const TrafficVehicleSensorBehaviour& other) = default;
  ENGINE_CLONEABLE(TrafficVehicleSensorBehaviour)

  float sensorLength = -1;  // -1: not read from the config yet
  engine::Vector3 sensorOffset{0, 0.5f, 1};
  engine::LayerMask sensorMask;
  int rayCount = 2;
  float sensorWidth = 1.3f;
  bool isSensorActive = false;

  [[nodiscard]] float SensorLength();
  // No ray meets the player or a car of this car's lane (a car of another lane ends the check).
  [[nodiscard]] bool IsPathClear();
  void SetSensorActive(bool active) { isSensorActive = active; }
  // Far from the player nothing but traffic of the road can be ahead, and the road movement
  // knows the order of its cars in each lane: it answers for the rays (1 clear, 0 blocked),
  // -1 hands the check back to the rays.
  void SetLaneAnswer(int answer) {
    _laneAnswer = answer;
    _appliedAnswer = -1;
  }
  // The car's input was set by someone else: the next frame applies the answer again.
  void InputChanged() { _appliedAnswer = -1; }
  [[nodiscard]] int LaneAnswer() const { return _laneAnswer; }

  template <class V>
  void VisitFields(V& v) {
    v("sensorOffset", sensorOffset);
    v("rayCount", rayCount);
    v("sensorWidth", sensorWidth);
  }

 protected:
  void OnInitialized() override;
  void Update() override;

 private:
  int _laneAnswer = -1;
  // The lane answer last turned into the car's input: until the answer or the input changes,
  // applying it again would change nothing, and the car is not touched.
  int _appliedAnswer = -1;
};

}  // namespace traffic::vehicles

ENGINE_TYPE_NAME(traffic::vehicles::TrafficVehicleSensorBehaviour, "Traffic.Vehicles.TrafficVehicleSensorBehaviour");
