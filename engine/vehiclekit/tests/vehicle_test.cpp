/*
 * Drives a default-tuned car along a flat straight road and bounds the result: acceleration,
 * gears, drift, yaw, tilt, braking and top speed. A last test covers the order of the enabled-car
 * list. The driving tests let the car settle, hold the throttle while keeping the worst value of
 * every step, and check the limits after printing the figures, so a failed limit comes with its
 * numbers.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/physics/rigidbody.h"
#include "engine/vehiclekit/tests/vehicle_test_util.h"

namespace engine::vehiclekit::testing {
namespace {

using DefaultCarTest = VehicleFixture;

TEST_F(DefaultCarTest, AcceleratesThroughTheGearsHoldsItsLaneAndStopsUnderBrake) {
  MakeRoad(3000);
  VehicleController* car = MakeCar({0, 0.2f, 0});
  ASSERT_TRUE(car->IsInitialized());
  Steps(50);  // settle on the suspension
  ASSERT_TRUE(car->AnyWheelGrounded());
  EXPECT_LT(car->Speed(), 0.5f);

  car->Input().SetThrottle(1.0f);
  int maxGear = 0;
  // -1 means 100 km/h was not reached yet, which the later check for a time above 0 relies on. The
  // minimum starts at 1, the highest value an upright reading can have.
  float timeTo100 = -1, minUpright = 1, maxLateral = 0, maxYaw = 0;
  float t = 0;
  while (car->GetTransform()->Position().z < 1000.0f && t < 60.0f) {
    Steps(1);
    t += 0.02f;
    maxGear = std::max(maxGear, car->Transmission().Gear());
    if (timeTo100 < 0 && car->Speed() >= 100.0f) timeTo100 = t;
    minUpright = std::min(minUpright, Upright(*car));
    maxLateral = std::max(maxLateral, std::fabs(car->GetTransform()->Position().x));
    const Vector3 f = car->GetTransform()->Forward();
    maxYaw = std::max(maxYaw, std::fabs(std::atan2(f.x, f.z)) * Mathf::Rad2Deg);
  }
  std::printf("100 km/h after %.2f s; 1 km after %.2f s at %.1f km/h in gear %d; lateral %.3f m, yaw %.3f deg\n",
              timeTo100, t, car->Speed(), car->Transmission().Gear(), maxLateral, maxYaw);
  ASSERT_GT(timeTo100, 0.0f) << "never reached 100 km/h";
  EXPECT_LT(timeTo100, 8.0f);
  EXPECT_GE(maxGear, 4);
  // Upright is the cosine of the tilt from vertical, so 0.98 allows about 11 degrees.
  EXPECT_GT(minUpright, 0.98f);
  EXPECT_LT(maxLateral, 0.5f);  // a lane is 3.5 m: it never left the middle of it
  EXPECT_LT(maxYaw, 1.0f);
  EXPECT_GT(car->Speed(), 150.0f);

  car->Input().SetThrottle(0.0f);
  car->Input().SetBrake(1.0f);
  const float brakeStart = car->GetTransform()->Position().z;
  ASSERT_TRUE(FramesUntil([&] { return car->Speed() < 0.5f; }, 1500, 0.02f)) << "did not stop";
  const float stoppingDistance = car->GetTransform()->Position().z - brakeStart;
  std::printf("stopped in %.1f m\n", stoppingDistance);
  EXPECT_LT(stoppingDistance, 250.0f);
  EXPECT_GT(Upright(*car), 0.98f);
  Steps(100);
  EXPECT_LT(car->Speed(), 0.5f);  // and it stays stopped
  EXPECT_TRUE(car->Brakes().IsActive());
}

TEST_F(DefaultCarTest, StaysUprightAndStraightAtTopSpeed) {
  MakeRoad(4000);
  VehicleController* car = MakeCar({0, 0.2f, 0});
  Steps(50);
  car->Transmission().SetGear(car->Transmission().ForwardGearCount());
  // Speed() reports km/h but the body takes m/s: 250 / 3.6 is about 69.4 m/s. Starting in top gear
  // at that speed skips the run-up.
  car->GetRigidbody()->SetVelocity({0, 0, 250.0f / 3.6f});
  car->Input().SetThrottle(1.0f);
  // The minimum speed starts far above, and the maximum below, what the car can reach, so the
  // first step replaces both.
  float minUpright = 1, maxLateral = 0, minSpeed = 1000, maxSpeed = 0;
  for (int i = 0; i < 1000; ++i) {  // 20 s, more than 1.2 km
    Steps(1);
    minUpright = std::min(minUpright, Upright(*car));
    maxLateral = std::max(maxLateral, std::fabs(car->GetTransform()->Position().x));
    minSpeed = std::min(minSpeed, car->Speed());
    maxSpeed = std::max(maxSpeed, car->Speed());
  }
  std::printf("at top speed: %.1f ... %.1f km/h, lateral %.3f m\n", minSpeed, maxSpeed, maxLateral);
  EXPECT_GT(minUpright, 0.98f);
  EXPECT_LT(maxLateral, 0.5f);
  EXPECT_GT(minSpeed, 200.0f);
  EXPECT_LT(maxSpeed, 300.0f);
}

TEST_F(DefaultCarTest, TheWorldListsItsEnabledCarsInTheOrderTheyWereEnabled) {
  VehicleController* a = MakeCar({0, 1, 0});
  VehicleController* b = MakeCar({5, 1, 0});
  EXPECT_EQ(VehicleController::Enabled(), (std::vector<VehicleController*>{a, b}));
  a->SetEnabled(false);
  EXPECT_EQ(VehicleController::Enabled(), (std::vector<VehicleController*>{b}));
  // Enabling again appends to the back, so a now follows b instead of regaining its old place.
  a->SetEnabled(true);
  EXPECT_EQ(VehicleController::Enabled(), (std::vector<VehicleController*>{b, a}));
  Object::Destroy(b->GetGameObject());
  Frames(1);
  EXPECT_EQ(VehicleController::Enabled(), (std::vector<VehicleController*>{a}));
}

}  // namespace
}  // namespace engine::vehiclekit::testing
