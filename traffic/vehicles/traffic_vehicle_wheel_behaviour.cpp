/*
 * Turns the wheels each frame by an angle taken from the rigidbody's velocity.
 */
#include "traffic/vehicles/traffic_vehicle_wheel_behaviour.h"

#include <cmath>

#include "engine/core/time.h"

namespace traffic::vehicles {

void TrafficVehicleWheelBehaviour::Update() {
  TrafficVehicle* car = Vehicle();
  if (!car) return;
  auto* body = car->vehicleRigidbody.Get();
  if (!body) return;
  // Only the local forward part counts, and it is negative in reverse, which turns the wheels
  // backwards.
  const float v = (GetTransform()->InverseTransformDirection(body->Velocity())).z;
  if (std::fabs(v) < 1.0f) return;
  // At 10 m/s, 0.02 s and the defaults this is about 19.1 degrees, of which each wheel turns half.
  const float angle =
      v * _rotationFactor * engine::Time::DeltaTime() / (wheelRadius * 2.0f * engine::Mathf::PI) * 360.0f;
  for (auto* wheel : {frontLeftWheel.Get(), frontRightWheel.Get(), rearLeftWheel.Get(), rearRightWheel.Get()})
    if (wheel) wheel->Rotate(engine::Vector3(1, 0, 0), angle * 0.5f, engine::Space::Self);
}

}  // namespace traffic::vehicles
