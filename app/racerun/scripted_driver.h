#pragma once

namespace app::racerun {

class RaceCar;

// The headless run's test driver: once the race hands the car to the player it holds the gas
// down and steers at a point of its lane a little ahead. Writes the vehicle kit's input handler, as every driver does.
class ScriptedDriver {
 public:
  ScriptedDriver(RaceCar& car, int lane) : _car(car), _lane(lane) {}
  // Once per frame, after the car has read its input devices.
  void Drive();

  static constexpr int kLookAheadPoints = 3;
  static constexpr float kFullLockMetres = 1.5f;  // sideways error at which it steers fully

 private:
  RaceCar& _car;
  int _lane;
};

}  // namespace app::racerun
