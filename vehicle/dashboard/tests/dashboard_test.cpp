/*
 * Checks the dashboard's text formatting without a world, then the gauge scale, the rev needle and
 * the digital displays on a car built in a test world. The Gear and Number helpers turn the
 * written part of a buffer into a string, and the fixture's Car gives a known tuning from which
 * the expected values are worked out.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/graphic.h"
#include "engine/vehiclekit/vehicle_controller.h"
#include "vehicle/dashboard/dashboard_text.h"
#include "vehicle/dashboard/vehicle_dashboard_behaviour.h"

namespace vehicle::dashboard {
namespace {

std::string Gear(int gear) {
  // Three characters, the same size as kGearBuffer; the returned count cuts off the unused zeros.
  std::array<char, 3> buffer{};
  const int n = DashboardText::FormatGear(gear, buffer);
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

std::string Number(long long value, std::string_view suffix) {
  std::array<char, 30> buffer{};
  const int n = DashboardText::FormatNumberWithSuffix(value, buffer, suffix);
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

TEST(DashboardTextTest, GearsAndNumbers) {
  EXPECT_EQ(Gear(-1), "R");
  EXPECT_EQ(Gear(-2), "R");
  EXPECT_EQ(Gear(0), "N");
  EXPECT_EQ(Gear(3), "3");
  // A tenth or twelfth gear shows its number, not the characters after '9'.
  EXPECT_EQ(Gear(10), "10");
  EXPECT_EQ(Gear(12), "12");
  EXPECT_EQ(Number(0, " km/h"), "0 km/h");
  // The cast drops the fraction as the speed display does, so 123.9 reads 123 and not 124.
  EXPECT_EQ(Number(static_cast<long long>(123.9), ""), "123");
  EXPECT_EQ(Number(-5, "x"), "x");
  // Ten digits, the most WriteDigits produces, and a value too large for a 32-bit int.
  EXPECT_EQ(Number(4294967295LL, ""), "4294967295");
}

class DashboardTest : public engine::testing::WorldFixture {
 protected:
  engine::vehiclekit::VehicleController* Car(bool limiter = false) {
    auto* car = engine::GameObject::Create("Car")->AddComponent<engine::vehiclekit::VehicleController>();
    auto tuning = car->Tuning();
    // One reverse gear, neutral at index 1, then three forward gears. The smallest forward ratio,
    // 1.0, gives the highest speed.
    tuning.gearRatios = {-3.0f, 0.0f, 3.0f, 2.0f, 1.0f};
    tuning.finalRatio = 4.0f;
    tuning.revLimiterRpm = 6000.0f;
    tuning.idleRpm = 1000.0f;
    tuning.wheelRadius = 0.3f;
    tuning.hasSpeedLimiter = limiter;
    tuning.speedLimit = 180.0f;
    car->SetTuning(tuning);
    return car;
  }
};

// The scale ends at the top gear's speed at the limiter: 0.3 m × 2π/60 × 6000 / (1 × 4) × 3.6.
TEST_F(DashboardTest, TheSpeedScaleReachesTheLastGearsTopSpeed) {
  auto* car = Car();
  // About 169.6 km/h, clearly apart from the limiter's 180, so the two checks can't pass by taking
  // the same branch.
  const float top = 0.3f * 0.10471976f * 6000.0f / 4.0f * 3.6f;
  EXPECT_NEAR(AnalogDisplay::ComputeMaxSpeed(*car), top, 0.01f);
  EXPECT_NEAR(AnalogDisplay::ComputeMaxSpeed(*Car(true)), 180.0f, 1e-4f) << "a limiter's speed wins";
}

TEST_F(DashboardTest, TheRevNeedleFollowsTheRangeAndTheDigitalDisplaysWriteTheirTexts) {
  auto* car = Car();
  auto* needleObject = engine::GameObject::Create("Needle");
  AnalogDisplay rev;
  rev.displayType = DisplayType::Rpm;
  rev.analogNeedle = needleObject->GetTransform();
  rev.minAngle = 0;
  rev.maxAngle = -240;
  // Must come before UpdateDisplay, since it reads the idle and limiter revolutions that form the
  // scale.
  rev.Initialize(*car);
  EXPECT_FLOAT_EQ(rev.MinValue(), 1000);
  EXPECT_FLOAT_EQ(rev.MaxValue(), 6000);
  rev.UpdateDisplay(*car);
  const float angle = needleObject->GetTransform()->LocalEulerAngles().z;
  const float expected = -240.0f * std::clamp((car->Engine().Rpm() - 1000.0f) / 5000.0f, 0.0f, 1.0f);
  // Angles a full turn apart are the same needle position: -120 and 240 differ by 360, and the
  // remainder makes that 0.
  EXPECT_NEAR(std::remainder(angle - expected, 360.0f), 0.0f, 0.01f);

  auto* textObject = engine::GameObject::Create("Gear");
  auto* text = textObject->AddComponent<engine::ui::Text>();
  DigitalDisplay gear;
  gear.displayType = DisplayType::Gear;
  gear.digitalText = text;
  car->Transmission().SetGear(-1);
  gear.UpdateDisplay(*car);
  EXPECT_EQ(text->GetText(), "R");
  car->Transmission().SetGear(3);
  gear.UpdateDisplay(*car);
  EXPECT_EQ(text->GetText(), "3");
  // The display type is left at its default, Speed, and the car has not been driven, so the number
  // is 0.
  DigitalDisplay speed;
  speed.digitalText = text;
  speed.valueSuffix = " km/h";
  speed.UpdateDisplay(*car);
  EXPECT_EQ(text->GetText(), "0 km/h");
}

}  // namespace
}  // namespace vehicle::dashboard
